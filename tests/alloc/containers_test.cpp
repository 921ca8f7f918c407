/*
 * Exercises the growable array, the UTF-8 string, the owning boxes and the capacity arithmetic
 * beneath them. Expected results come from worked values, from counters in helper types that
 * reveal a lost or repeated destructor, and from std::vector put through the same random
 * operations. The last test runs in a fixture that installs a panic hook: each case panics inside
 * catch_unwind, the hook stores the location, and the test compares it with the line the case is
 * written on.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <unordered_set>

#include "vorx/alloc/boxed/box.hpp"
#include "vorx/alloc/raw_vec/raw_vec.hpp"
#include "vorx/alloc/string/string.hpp"
#include "vorx/alloc/vec/vec.hpp"
#include "vorx/core/time/duration.hpp"
#include "vorx/std/panic/catch_unwind.hpp"
#include "vorx/std/panic/hook.hpp"

namespace {
using namespace vorx;

// Every constructor adds to live, the move constructor too, because a moved-from object still runs
// its destructor. The count therefore balances only if growth destroys each source element after
// moving it.
struct Tracked {
  static inline int live = 0;
  std::string s;  // not trivially copyable: growth must move, not memcpy
  explicit Tracked(int v) : s(std::to_string(v) + std::string(30, '.')) { ++live; }
  Tracked(const Tracked& o) : s(o.s) { ++live; }
  Tracked(Tracked&& o) noexcept : s(std::move(o.s)) { ++live; }
  Tracked& operator=(Tracked&&) = default;
  ~Tracked() { --live; }
};

TEST(Vec, GrowsAndKeepsElements) {
  Vec<int> v;
  for (int i = 0; i < 1000; ++i) v.push(i);
  ASSERT_EQ(v.size(), 1000u);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(v[static_cast<usize>(i)], i);
  v.insert(0, -1);
  EXPECT_EQ(v[0], -1);
  // After the insert the vector is -1, 0, 1, ..., 999, so index 1 holds 0 and the last element is
  // still 999.
  EXPECT_EQ(v.remove(1), 0);
  EXPECT_EQ(v.pop().unwrap(), 999);
  v.truncate(3);
  EXPECT_EQ(v, (Vec<int>{-1, 1, 2}));
}

TEST(Vec, MovesNonTrivialElementsOnGrowth) {
  {
    Vec<Tracked> v;
    for (int i = 0; i < 100; ++i) v.emplace(i);
    // A count above 100 would mean that growth left moved-from elements undestroyed in an old
    // buffer.
    EXPECT_EQ(Tracked::live, 100);
    EXPECT_EQ(v[57].s.substr(0, 2), "57");
    Vec<Tracked> copy = v;
    EXPECT_EQ(Tracked::live, 200);
  }
  EXPECT_EQ(Tracked::live, 0);
}

TEST(RawVec, AmortizedCapacity) {
  struct Case {
    int line;
    usize cap, len, additional, elem_size, expected;
  };
  const Case cases[] = {
      {__LINE__, 0, 0, 1, 1, 8},        // bytes start at 8
      {__LINE__, 0, 0, 1, 4, 4},        // small elements at 4
      {__LINE__, 0, 0, 1, 2048, 1},     // large elements at 1
      {__LINE__, 8, 8, 1, 1, 16},       // doubling
      {__LINE__, 8, 8, 100, 1, 108},    // or what is required
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The rows fit the largest of len + additional, twice cap, and a minimum that depends on
    // elem_size. The last row gives max(108, 16, 8) = 108.
    EXPECT_EQ(alloc::raw_vec::amortized_capacity(c.cap, c.len, c.additional, c.elem_size).value(),
              c.expected);
  }
  // SIZE_MAX + 1 must be reported as an error, not wrap to a capacity of 0.
  EXPECT_TRUE(alloc::raw_vec::amortized_capacity(0, SIZE_MAX, 1, 1).is_err());
  // The product still fits in usize but exceeds INTPTR_MAX, the limit for one array. The next
  // check, INTPTR_MAX / 8 * 8, stays just under it.
  EXPECT_TRUE(alloc::raw_vec::array_layout(SIZE_MAX / 8, 8, 8).is_err());
  EXPECT_TRUE(alloc::raw_vec::array_layout(static_cast<usize>(INTPTR_MAX) / 8, 8, 8).is_ok());
}

TEST(Vec, TryReserveReportsInsteadOfFailing) {
  Vec<u64> v;
  // SIZE_MAX / 4 elements of 8 bytes come to about twice SIZE_MAX, so the byte count itself cannot
  // be represented.
  auto overflow = v.try_reserve(SIZE_MAX / 4);
  ASSERT_TRUE(overflow.is_err());
  EXPECT_TRUE(overflow.error().capacity_overflow);
  // This size is a valid layout of INTPTR_MAX - 15 bytes, so the failure has to come from the
  // allocator, and the error then carries the layout that was asked for.
  auto too_big = v.try_reserve(static_cast<usize>(INTPTR_MAX) / 8 - 1);
  ASSERT_TRUE(too_big.is_err());
  EXPECT_FALSE(too_big.error().capacity_overflow);
  EXPECT_EQ(too_big.error().layout.align, 8u);
  EXPECT_EQ(v.capacity(), 0u);
}

TEST(String, AppendsUtf8) {
  String s = String::from("a");
  s.push(U'é');
  s.push(U'€');
  s.push(U'😀');
  s.push_str("z");
  EXPECT_EQ(std::string_view(s), "aé€😀z");
  // size() counts UTF-8 bytes, so these five characters give 11.
  EXPECT_EQ(s.size(), 1u + 2 + 3 + 4 + 1);
}

// A hand-written dispatch table. The functions take the object as an untyped pointer, so a table
// must be paired only with the type its functions cast to.
struct Shape {
  core::DynHeader header;
  int (*area)(const void* self);
};
// The destructor counts through a pointer, so the counter must outlive every Square. Moving one
// merely copies the pointer, and the source still counts when it dies.
struct Square {
  int side;
  int* destroyed;
  ~Square() { ++*destroyed; }
};
constexpr Shape SQUARE_SHAPE{core::dyn_header<Square>(),
                             [](const void* s) { return static_cast<const Square*>(s)->side * static_cast<const Square*>(s)->side; }};

TEST(Box, OwnsValuesAndTypeErasedObjects) {
  auto b = Box<int>::make(41);
  *b += 1;
  EXPECT_EQ(*b, 42);

  int destroyed = 0;
  {
    auto d = DynBox<Shape>::make(Square{3, &destroyed}, &SQUARE_SHAPE);
    // The temporary's own destruction has already been counted here; the reset leaves only the
    // boxed object to be counted.
    destroyed = 0;  // the temporary moved into the box
    EXPECT_EQ(d.table()->area(d.data()), 9);
    EXPECT_EQ(d.table()->header.size, sizeof(Square));
    // Both d and moved go out of scope below, so the move has to leave d with nothing to release.
    auto moved = std::move(d);
    EXPECT_EQ(destroyed, 0);
  }
  EXPECT_EQ(destroyed, 1);  // released once, through the table
}

TEST(String, InteroperatesWithTheStandardStrings) {
  const std::string std_text = "from std";
  String s = String::from(std_text);
  EXPECT_EQ(std::string(s), std_text);
  std::string_view view = s;
  EXPECT_EQ(view, "from std");
  s += " and";
  String t = s + " more";
  EXPECT_EQ(std::string_view(t), "from std and more");
  // Equal text must hash alike as String, Str and std::string.
  EXPECT_EQ(std::hash<String>{}(t), std::hash<std::string>{}("from std and more"));
  EXPECT_EQ(std::hash<String>{}(t), std::hash<Str>{}(t));
  EXPECT_TRUE(String::from("abc") < String::from("abd"));
  EXPECT_TRUE(String::from("ab") < Str("abc"));
  std::map<String, int> ordered;
  ordered.emplace(String::from("b"), 2);
  ordered.emplace(String::from("a"), 1);
  EXPECT_EQ(std::string_view(ordered.begin()->first), "a");
  std::unordered_set<String> set;
  set.insert(String::from("x"));
  EXPECT_EQ(set.count(String::from("x")), 1u);
}

TEST(Vec, OrdersAndHashesLikeItsElements) {
  EXPECT_TRUE((Vec<int>{1, 2}) < (Vec<int>{1, 3}));
  // When one vector is a prefix of the other, the shorter one orders first.
  EXPECT_TRUE((Vec<int>{1, 2}) < (Vec<int>{1, 2, 0}));
  EXPECT_TRUE((Vec<int>{}) < (Vec<int>{0}));
  EXPECT_EQ((Vec<int>{4, 5}) <=> (Vec<int>{4, 5}), std::strong_ordering::equal);
  const std::hash<Vec<int>> h;
  EXPECT_EQ(h(Vec<int>{1, 2}), h(Vec<int>{1, 2}));
  EXPECT_NE(h(Vec<int>{1, 2}), h(Vec<int>{2, 1}));
  // The length has to influence the hash, or runs of zeros could collide.
  EXPECT_NE(h(Vec<int>{0}), h(Vec<int>{0, 0}));
  std::unordered_set<Vec<int>> set;
  set.insert(Vec<int>{3});
  EXPECT_EQ(set.count(Vec<int>{3}), 1u);
  // An element type without a hash must leave the vector's hash disabled, which is checked at
  // compile time.
  struct NoHash {};
  static_assert(!std::is_default_constructible_v<std::hash<Vec<NoHash>>>);
}

// Random operation sequences on a Vec and a std::vector side by side, with
// arguments that often point into the vector itself.
TEST(Vec, MatchesStdVectorOverRandomOperations) {
  // The fixed seed makes a failing round and step repeat on the next run.
  std::mt19937_64 rng(20261221);
  for (int round = 0; round < 200; ++round) {
    Vec<std::string> ours;
    std::vector<std::string> theirs;
    for (int step = 0; step < 60; ++step) {
      SCOPED_TRACE(testing::Message() << "round " << round << " step " << step);
      const std::string fresh = std::to_string(rng() % 1000) + std::string(rng() % 40, 'x');
      const usize n = theirs.size();
      switch (rng() % 9) {
        case 0: ours.push(fresh); theirs.push_back(fresh); break;
        // The argument refers to an element of the vector being grown, so it must be used before
        // the old storage is released.
        case 1: if (n) { ours.emplace(ours[n - 1]); theirs.push_back(theirs[n - 1]); } break;
        case 2: { auto p = ours.pop(); if (n) { ASSERT_EQ(p.unwrap(), theirs.back()); theirs.pop_back(); } else { ASSERT_TRUE(p.is_none()); } break; }
        case 3: { const usize at = rng() % (n + 1); ours.insert(at, fresh); theirs.insert(theirs.begin() + static_cast<long>(at), fresh); break; }
        case 4: if (n) { const usize at = rng() % n; ASSERT_EQ(ours.remove(at), theirs[at]); theirs.erase(theirs.begin() + static_cast<long>(at)); } break;
        // The target may be up to n + 2. Truncating to a greater length changes nothing, whereas
        // resize would grow, hence the guard.
        case 5: { const usize to = rng() % (n + 3); ours.truncate(to); if (to < n) theirs.resize(to); break; }
        case 6: if (n) { const usize to = n + rng() % 9; const std::string v = theirs[0]; ours.resize(to, ours[0]); theirs.resize(to, v); } break;
        // std::vector does not allow inserting a range of itself, so the reference side goes
        // through a copy while ours takes its own slice.
        case 7: { ours.extend_from_slice(ours.as_slice()); const std::vector<std::string> copy = theirs; theirs.insert(theirs.end(), copy.begin(), copy.end()); break; }
        case 8: { Vec<std::string> copy = ours; ours = std::move(copy); break; }
      }
      ASSERT_EQ(ours.len(), theirs.size());
      for (usize i = 0; i < theirs.size(); ++i) ASSERT_EQ(ours[i], theirs[i]);
      // Case 7 doubles the length, so without this cap a round could grow exponentially.
      if (theirs.size() > 500) { ours.clear(); theirs.clear(); }
    }
  }
}

// A panic hook that records where the last panic happened.
class PanicLocation : public testing::Test {
 protected:
  // Static, so the captureless hook can write to it.
  static inline panic::Location last{"", 0, 0};
  void SetUp() override {
    panic::set_hook([](const panic::PanicHookInfo& info) { last = info.location(); });
  }
  void TearDown() override { (void)panic::take_hook(); }
  // The file and line of the panic `f` raises.
  template <class F>
  std::pair<std::string, u32> where(F&& f) {
    // f has to panic; otherwise last would still hold the location of an earlier case.
    EXPECT_TRUE(panic::catch_unwind(std::forward<F>(f)).is_err());
    return {std::string(std::string_view(last.file)), last.line};
  }
};

TEST_F(PanicLocation, IndexingAndDurationArithmeticReportTheCallersLine) {
  using core::time::Duration;
  Vec<int> v{1, 2, 3};
  const Vec<int>& cv = v;
  Slice<const int> s = cv.as_slice();
  const Duration max = Duration::MAX;
  u32 zero = 0;
  // Each row must keep __LINE__ and its lambda on one source line, because that line is the
  // expected panic location.
  struct Case {
    u32 line;
    std::function<void()> f;
  };
  const Case cases[] = {
      {__LINE__, [&] { (void)v[3]; }},
      {__LINE__, [&] { (void)cv[7]; }},
      {__LINE__, [&] { (void)s[3]; }},
      {__LINE__, [&] { (void)(max + Duration::NANOSECOND); }},
      {__LINE__, [&] { (void)(Duration::ZERO - Duration::NANOSECOND); }},
      {__LINE__, [&] { (void)(max * 2); }},
      {__LINE__, [&] { (void)(2 * max); }},
      {__LINE__, [&] { (void)(max / zero); }},
      {__LINE__, [&] { Duration d = max; d += Duration::SECOND; }},
      {__LINE__, [&] { v.insert(9, 0); }},
      {__LINE__, [&] { v.remove(9); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto [file, line] = where(c.f);
    // A panic that reported a line inside a container header would fail here.
    EXPECT_EQ(file, __FILE__);
    EXPECT_EQ(line, c.line);
  }
}

}  // namespace
