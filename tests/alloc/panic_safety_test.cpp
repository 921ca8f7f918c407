// Vec, String, Box, AnyBox and DynBox when an element's copy, move,
// assignment, comparison or destructor panics: every mutating operation at
// every point where element code runs, from an empty vector, a full one
// (the next element grows it) and one with room to spare. Arguments that
// point into the container itself are checked here too.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/panic_injection.hpp"
#include "vorx/alloc/boxed/any_box.hpp"
#include "vorx/alloc/boxed/box.hpp"
#include "vorx/alloc/string/string.hpp"
#include "vorx/alloc/vec/vec.hpp"
#include "vorx/std/panic/catch_unwind.hpp"

namespace {
using namespace vorx;
using vorx_test::Counted;
using vorx_test::CountedMoveOnly;
using vorx_test::every_injection_point;
using vorx_test::expect_live;
using vorx_test::Injector;
using vorx_test::values_of;
using Values = std::vector<int>;

enum class Start { EMPTY, FULL, ROOMY };
constexpr Start STARTS[] = {Start::EMPTY, Start::FULL, Start::ROOMY};
const char* start_name(Start s) {
  return s == Start::EMPTY ? "empty" : s == Start::FULL ? "full" : "with room";
}

// Elements 1, 2, 3 at capacity 3 (full) or 8 (with room); nothing when empty.
template <class E>
Vec<E> make_vec(Start s) {
  Vec<E> v = Vec<E>::with_capacity(s == Start::FULL ? 3 : s == Start::ROOMY ? 8 : 0);
  if (s != Start::EMPTY)
    for (int i = 1; i <= 3; ++i) v.emplace(i);
  return v;
}

// `op` runs on `v` with `other` ({7, 8}) beside it. `expect`, when set, gives
// v's values after the operation completed from the start's values; a panic
// must leave a vector of live elements, and where the operation builds the
// new state aside before it commits (`strong`), either the old values or the
// new ones.
struct VecCase {
  int line;
  const char* name;
  std::function<void(Vec<Counted>& v, Vec<Counted>& other)> op;
  std::function<Values(Values)> expect;
  bool strong;
};

Values with(Values v, std::initializer_list<int> more) {
  v.insert(v.end(), more);
  return v;
}

const VecCase VEC_CASES[] = {
    {__LINE__, "push a copy", [](auto& v, auto& o) { v.push(o[0]); }, [](Values v) { return with(v, {7}); }, true},
    {__LINE__, "push a temporary", [](auto& v, auto&) { v.push(Counted(9)); }, [](Values v) { return with(v, {9}); }, true},
    {__LINE__, "emplace", [](auto& v, auto&) { v.emplace(9); }, [](Values v) { return with(v, {9}); }, true},
    {__LINE__, "emplace a copy of its own element",
     [](auto& v, auto&) { if (!v.is_empty()) v.emplace(v[0]); },
     [](Values v) { return v.empty() ? v : with(v, {v[0]}); }, true},
    {__LINE__, "push its own element", [](auto& v, auto&) { if (!v.is_empty()) v.push(v[v.len() - 1]); },
     [](Values v) { return v.empty() ? v : with(v, {v.back()}); }, true},
    {__LINE__, "pop", [](auto& v, auto&) { auto x = v.pop(); },
     [](Values v) { if (!v.empty()) v.pop_back(); return v; }, false},
    {__LINE__, "insert at the front", [](auto& v, auto&) { v.insert(0, Counted(9)); },
     [](Values v) { v.insert(v.begin(), 9); return v; }, false},
    {__LINE__, "insert at the end", [](auto& v, auto&) { v.insert(v.len(), Counted(9)); },
     [](Values v) { return with(v, {9}); }, false},
    {__LINE__, "remove the first", [](auto& v, auto&) { if (!v.is_empty()) v.remove(0); },
     [](Values v) { if (!v.empty()) v.erase(v.begin()); return v; }, false},
    {__LINE__, "truncate to 1", [](auto& v, auto&) { v.truncate(1); },
     [](Values v) { if (v.size() > 1) v.resize(1); return v; }, false},
    {__LINE__, "clear", [](auto& v, auto&) { v.clear(); }, [](Values) { return Values{}; }, false},
    {__LINE__, "resize up with a value", [](auto& v, auto& o) { v.resize(6, o[1]); },
     [](Values v) { v.resize(6, 8); return v; }, false},
    {__LINE__, "resize up with its own element",
     [](auto& v, auto&) { if (!v.is_empty()) v.resize(6, v[0]); },
     [](Values v) { if (!v.empty()) v.resize(6, v[0]); return v; }, false},
    {__LINE__, "resize down", [](auto& v, auto& o) { v.resize(1, o[0]); },
     [](Values v) { v.resize(1, 7); return v; }, false},
    {__LINE__, "extend from another", [](auto& v, auto& o) { v.extend_from_slice(o.as_slice()); },
     [](Values v) { return with(v, {7, 8}); }, false},
    {__LINE__, "extend from itself", [](auto& v, auto&) { v.extend_from_slice(v.as_slice()); },
     [](Values v) { Values w = v; v.insert(v.end(), w.begin(), w.end()); return v; }, false},
    {__LINE__, "reserve", [](auto& v, auto&) { v.reserve(20); }, [](Values v) { return v; }, true},
    {__LINE__, "reserve_exact", [](auto& v, auto&) { v.reserve_exact(20); }, [](Values v) { return v; }, true},
    {__LINE__, "copy-assign", [](auto& v, auto& o) { v = o; }, [](Values) { return Values{7, 8}; }, true},
    {__LINE__, "move-assign", [](auto& v, auto& o) { v = std::move(o); }, [](Values) { return Values{7, 8}; }, false},
    {__LINE__, "copy-construct", [](auto& v, auto&) { Vec<Counted> c(v); }, [](Values v) { return v; }, true},
    {__LINE__, "initializer list", [](auto&, auto&) { Vec<Counted> c{Counted(1), Counted(2)}; },
     [](Values v) { return v; }, true},
    {__LINE__, "compare", [](auto& v, auto& o) { (void)(v == o); (void)(v <=> o); }, [](Values v) { return v; }, true},
    {__LINE__, "destroy", [](auto& v, auto&) { Vec<Counted> gone(std::move(v)); }, [](Values) { return Values{}; }, false},
};

TEST(VecPanicSafety, EveryOperationAtEveryInjectionPoint) {
  for (const VecCase& c : VEC_CASES) {
    for (const Start s : STARTS) {
      SCOPED_TRACE(testing::Message() << c.name << " on a vector " << start_name(s) << " (line " << c.line << ")");
      every_injection_point([&](Injector& inj) {
        Vec<Counted> v = make_vec<Counted>(s);
        Vec<Counted> other{Counted(7), Counted(8)};
        const Values before = values_of(v);
        const bool panicked = inj.run([&] { c.op(v, other); });
        expect_live(v);
        expect_live(other);
        EXPECT_LE(v.len(), v.capacity());
        if (!panicked) {
          EXPECT_EQ(values_of(v), c.expect(before));
        } else if (c.strong) {
          // Either nothing happened, or everything did and the panic came
          // from destroying what was replaced.
          const Values now = values_of(v);
          EXPECT_TRUE(now == before || now == c.expect(before)) << "a panic changed the elements";
        }
        v.push(Counted(100));  // still usable
      });
    }
  }
}

TEST(VecPanicSafety, MoveOnlyElementsAtEveryInjectionPoint) {
  using M = CountedMoveOnly;
  const std::function<void(Vec<M>&)> ops[] = {
      [](Vec<M>& v) { v.push(M(9)); },
      [](Vec<M>& v) { v.emplace(9); },
      [](Vec<M>& v) { v.insert(0, M(9)); },
      [](Vec<M>& v) { v.reserve(20); },
      [](Vec<M>& v) { auto x = v.pop(); },
      [](Vec<M>& v) { if (!v.is_empty()) v.remove(0); },
      [](Vec<M>& v) { v.truncate(1); },
  };
  for (const auto& op : ops) {
    for (const Start s : STARTS) {
      SCOPED_TRACE(start_name(s));
      every_injection_point([&](Injector& inj) {
        Vec<M> v = make_vec<M>(s);
        inj.run([&] { op(v); });
        expect_live(v);
      });
    }
  }
}

TEST(VecPanicSafety, GrowthMovesWhenItMustAndCopiesWhenAMovePanics) {
  // A full vector of move-only elements grows by moving; a panic in the k-th
  // move leaves the old elements (moved-from up to k) in the vector.
  const long move_points = every_injection_point(
      [](Injector& inj) {
        Vec<CountedMoveOnly> v = make_vec<CountedMoveOnly>(Start::FULL);
        inj.run([&] { v.reserve(1); });
        expect_live(v);
        EXPECT_EQ(v.len(), 3u);
      },
      vorx_test::MOVE);
  EXPECT_EQ(move_points, 3);
  // Copyable elements whose move may panic are copied: the old ones stay.
  const long copy_points = every_injection_point(
      [](Injector& inj) {
        Vec<Counted> v = make_vec<Counted>(Start::FULL);
        inj.run([&] { v.reserve(1); });
        EXPECT_EQ(values_of(v), (Values{1, 2, 3}));
      },
      vorx_test::COPY);
  EXPECT_EQ(copy_points, 3);
}

// An element that only panics when destroyed: containers of it must let the
// panic out (their destructors follow the element's).
static_assert(!std::is_nothrow_destructible_v<Vec<Counted>>);
static_assert(std::is_nothrow_destructible_v<Vec<int>>);
static_assert(std::is_nothrow_destructible_v<Vec<std::string>>);

// Trivially copyable but not copyable: only moves are allowed.
struct Pinned {
  int v;
  Pinned(int x) : v(x) {}
  Pinned(const Pinned&) = delete;
  Pinned(Pinned&&) = default;
};
static_assert(std::is_trivially_copyable_v<Pinned>);
template <class V>
concept CanExtend = requires(V v, Slice<const Pinned> s) { v.extend_from_slice(s); };
static_assert(!CanExtend<Vec<Pinned>>);
static_assert(!std::is_constructible_v<Vec<Pinned>, std::initializer_list<Pinned>>);
static_assert(!std::is_copy_constructible_v<Vec<Pinned>>);

TEST(VecAliasing, ArgumentsIntoTheVectorAreReadBeforeTheBlockGoes) {
  // Non-trivial elements, so that growth allocates a new block, and
  // trivial ones, which grow through realloc.
  Vec<std::string> s = Vec<std::string>::with_capacity(1);
  s.push(std::string(40, 'a'));
  s.resize(10, s[0]);
  EXPECT_EQ(s.len(), 10u);
  for (const std::string& x : s) EXPECT_EQ(x, std::string(40, 'a'));
  Vec<std::string> full = Vec<std::string>::with_capacity(1);
  full.push(std::string(40, 'b'));
  full.emplace(full[0]);
  EXPECT_EQ(full[1], std::string(40, 'b'));
  full.extend_from_slice(full.as_slice());
  EXPECT_EQ(full.len(), 4u);
  for (const std::string& x : full) EXPECT_EQ(x, std::string(40, 'b'));

  Vec<u64> t = Vec<u64>::with_capacity(2);
  t.push(5);
  t.push(6);
  t.extend_from_slice(t.as_slice());
  t.emplace(t[1]);
  t.resize(12, t[0]);
  EXPECT_EQ(t, (Vec<u64>{5, 6, 5, 6, 6, 5, 5, 5, 5, 5, 5, 5}));
}

TEST(StringAliasing, PushStrOfItselfReadsBeforeGrowing) {
  String s = String::from("abcdefgh");
  ASSERT_EQ(s.capacity(), s.len());
  s.push_str(s);
  EXPECT_EQ(std::string_view(s), "abcdefghabcdefgh");
  s.push_str(Str(s).substr_unchecked(2, 3));
  EXPECT_EQ(std::string_view(s), "abcdefghabcdefghcde");
  String empty;
  EXPECT_NE(empty.data(), nullptr);
  EXPECT_EQ(std::string_view(empty), "");
}

TEST(BoxPanicSafety, MakeAndAssignAtEveryInjectionPoint) {
  struct Shape {
    core::DynHeader header;
  };
  static constexpr Shape COUNTED_SHAPE{core::dyn_header<Counted>()};
  const std::function<void()> ops[] = {
      [] { auto b = Box<Counted>::make(5); },
      [] { Counted c(5); auto b = Box<Counted>::make(c); },
      [] { auto b = Box<Counted>::make(Counted(5)); },
      [] {
        auto a = Box<Counted>::make(1);
        auto b = Box<Counted>::make(2);
        a = std::move(b);
      },
      [] { auto b = AnyBox::make(Counted(5)); },
      [] {
        auto a = AnyBox::make(Counted(5));
        auto b = AnyBox::make(Counted(6));
        a = std::move(b);
      },
      [] { auto d = DynBox<Shape>::make(Counted(5), &COUNTED_SHAPE); },
  };
  for (const auto& op : ops) {
    const long points = every_injection_point([&](Injector& inj) { inj.run(op); });
    EXPECT_GE(points, 2);
  }
  static_assert(!std::is_nothrow_destructible_v<Box<Counted>>);
  static_assert(std::is_nothrow_destructible_v<Box<int>>);
}

TEST(AnyBox, DebugFormAndUnwrapOfACaughtPanic) {
  auto caught = panic::catch_unwind([]() -> int { panic::resume_unwind(AnyBox::make(Str("boom"))); });
  ASSERT_TRUE(caught.is_err());
  auto unwrapped = panic::catch_unwind([&] { return std::move(caught).unwrap(); });
  ASSERT_TRUE(unwrapped.is_err());
  EXPECT_EQ(std::string_view(panic::payload_as_str(unwrapped.error())),
            "called `Result::unwrap()` on an `Err` value: Any { .. }");
}

}  // namespace
