/*
 * Checks what the vocabulary types Option, Result, Str, Slice and TypeId promise: which state they
 * hold, what their accessors hand back, and when a value is copied, moved or destroyed. Three
 * techniques recur: a live-instance counter exposes lost or doubled destruction, address
 * comparisons tell a reference from a copy, and rendered text compares a whole Result at once.
 * Many tests reuse one object from line to line, so calls that mutate or consume it must stay
 * after the checks that need its earlier state. Wrong-side access is tested by catching the panic
 * and comparing its text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "tests/core/fmt/sink.hpp"
#include "vorx/core/dyn/dyn.hpp"
#include "vorx/core/fmt/impls/std.hpp"
#include "vorx/core/fmt/impls/vocabulary.hpp"
#include "vorx/core/fmt/builtin.hpp"
#include "vorx/core/io/error.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/core/slice/slice.hpp"
#include "vorx/core/str/str.hpp"
#include "vorx/std/panic/catch_unwind.hpp"

namespace {
using namespace vorx;

// Counts live instances, to check that Option and Result construct and
// destroy exactly once.
struct Tracked {
  // Shared by every test that uses Tracked. The tests expect absolute counts, so each one must
  // bring it back to 0 before it ends.
  static inline int live = 0;
  int v;
  explicit Tracked(int x) : v(x) { ++live; }
  Tracked(const Tracked& o) : v(o.v) { ++live; }
  // A move counts as a new instance because the source object still exists and will run its own
  // destructor.
  Tracked(Tracked&& o) noexcept : v(o.v) { ++live; }
  ~Tracked() { --live; }
  bool operator==(const Tracked& o) const { return v == o.v; }
};

TEST(Option, HoldsTakesAndReplaces) {
  Option<int> a = Some(3);
  Option<int> b = None;
  EXPECT_TRUE(a.is_some());
  EXPECT_TRUE(b.is_none());
  EXPECT_EQ(a.unwrap(), 3);
  EXPECT_EQ(b.unwrap_or(7), 7);
  // replace returns the old content as an Option and stores 4. The take below then returns that 4
  // and leaves None behind, so these lines depend on their order.
  EXPECT_EQ(a.replace(4).unwrap(), 3);
  EXPECT_EQ(a.take().unwrap(), 4);
  EXPECT_TRUE(a.is_none());
  EXPECT_EQ(Option<int>(Some(2)).map([](int x) { return x * 10; }), Option<int>(Some(20)));
}

TEST(Option, ValueLifetimeIsExact) {
  {
    Option<Tracked> o = Some(Tracked(1));
    Option<Tracked> copy = o;
    Option<Tracked> moved = std::move(o);
    EXPECT_EQ(Tracked::live, 3);  // a moved-from Option still holds its (moved-from) value
    // Assigning None has to destroy the held value at once, taking the count from 3 to 2, rather
    // than waiting for the end of the scope.
    copy = None;
    EXPECT_EQ(Tracked::live, 2);
    // Here copy is already None, so the assignment only destroys what moved held. The one instance
    // left is the moved-from value in o.
    moved = copy;
    EXPECT_EQ(Tracked::live, 1);
  }
  EXPECT_EQ(Tracked::live, 0);
}

TEST(Option, ReferenceFormIsAPointer) {
  int x = 5;
  Option<int&> r = SomeRef(x);
  // The size leaves no room for a separate flag beside the pointer, so the empty state has to be
  // encoded in the pointer itself.
  static_assert(sizeof(Option<int&>) == sizeof(int*));
  // Writing through the unwrapped reference must change x, which shows that the Option refers to x
  // and holds no copy.
  r.unwrap() = 6;
  EXPECT_EQ(x, 6);
  EXPECT_TRUE(Option<int&>().is_none());
}

Result<int, std::string> parse_digit(char c) {
  // The range check comes first, so the subtraction below can only give 0 to 9.
  if (c < '0' || c > '9') return Err(std::string("not a digit"));
  return Ok(c - '0');
}

Result<int, std::string> sum_digits(const char* s) {
  int total = 0;
  // VORX_TRY yields the digit on success and otherwise returns the error from sum_digits. For
  // "1x3" the total reaches 1, then 'x' ends the function and '3' is not read. An empty string
  // skips the loop and gives Ok(0).
  for (; *s; ++s) total += VORX_TRY(parse_digit(*s));
  return Ok(total);
}

TEST(Result, PropagatesTheFirstError) {
  EXPECT_EQ(sum_digits("123").value(), 6);
  auto bad = sum_digits("1x3");
  ASSERT_TRUE(bad.is_err());
  EXPECT_EQ(bad.error(), "not a digit");
  // This uses the rvalue form, which may move the error out, so it comes after the check that
  // reads bad.error().
  EXPECT_EQ(std::move(bad).err_opt().unwrap(), "not a digit");
}

TEST(Result, VoidFormAndMapping) {
  Result<void, int> ok = Ok();
  Result<void, int> err = Err(4);
  EXPECT_TRUE(ok.is_ok());
  EXPECT_EQ(err.error(), 4);
  auto mapped = std::move(err).map_err([](int e) { return e + 1; });
  EXPECT_EQ(mapped.error(), 5);
  Result<int, int> r = Ok(2);
  EXPECT_EQ(std::move(r).map([](int v) { return v * 3; }).value(), 6);
}

TEST(Result, DestroysTheActiveSideOnly) {
  {
    Result<Tracked, Tracked> a = Ok(Tracked(1));
    Result<Tracked, Tracked> b = Err(Tracked(2));
    EXPECT_EQ(Tracked::live, 2);
    // The assignment switches a from its value to an error: Tracked(1) is destroyed and a new
    // instance is built from the error in b. The count stays at 2 because b keeps its moved-from
    // error until the scope ends.
    a = std::move(b);
    EXPECT_TRUE(a.is_err());
    EXPECT_EQ(Tracked::live, 2);
  }
  EXPECT_EQ(Tracked::live, 0);
}

TEST(Str, ComparesBytewiseWithShorterPrefixFirst) {
  EXPECT_TRUE(Str("ab") < Str("abc"));
  EXPECT_TRUE(Str("abc") < Str("abd"));
  // Where plain char is signed, '\xff' would be -1 and sort before 'a'. As an unsigned byte it is
  // 255 and sorts after 97.
  EXPECT_TRUE(Str("\xff") > Str("a"));  // bytes compare unsigned
  // The explicit length keeps the embedded zero byte, where a C-string scan would stop after one
  // character.
  EXPECT_EQ(Str("x\0y", 3).size(), 3u);
  EXPECT_TRUE(Str("hello").starts_with("he"));
  EXPECT_TRUE(Str("hello").ends_with("llo"));
  // A suffix longer than the string must give false, without looking at bytes before its start.
  EXPECT_FALSE(Str("lo").ends_with("hello"));
  EXPECT_EQ(std::string_view(Str("view")), "view");
}

TEST(Slice, CheckedAccess) {
  int values[] = {1, 2, 3};
  Slice<int> s(values);
  EXPECT_EQ(s.size(), 3u);
  EXPECT_EQ(s.get(2).unwrap(), 3);
  // Index 3 equals the size, the first index out of range, so this pins the bound as strictly less
  // than the size.
  EXPECT_TRUE(s.get(3).is_none());
  Slice<const int> c = s;
  EXPECT_EQ(c[1], 2);
}

TEST(TypeId, DistinguishesTypesAndIgnoresSpelling) {
  EXPECT_TRUE(core::TypeId::of<int>() == core::TypeId::of<int>());
  EXPECT_TRUE(core::TypeId::of<int>() != core::TypeId::of<unsigned>());
  EXPECT_TRUE(core::TypeId::of<Str>() != core::TypeId::of<const char*>());
  // The two spellings differ only in white space and name the same type, so their ids must match.
  EXPECT_TRUE(core::TypeId::of<const char*>() == core::TypeId::of<const char *>());
}

}  // namespace

namespace vocabulary_accessors {
using namespace vorx;

TEST(Option, AccessorsOnLvaluesAndRvalues) {
  Option<std::string> some = Some(std::string("abc"));
  Option<std::string> none = None;
  EXPECT_EQ(some.expect("present"), "abc");  // lvalue forms leave the value
  EXPECT_EQ(some.unwrap_or("x"), "abc");
  EXPECT_EQ(none.unwrap_or("x"), "x");
  EXPECT_EQ(none.unwrap_or_else([] { return std::string("made"); }), "made");
  EXPECT_EQ(none.unwrap_or_default(), "");
  EXPECT_TRUE(some.is_some_and([](const std::string& s) { return s.size() == 3; }));
  EXPECT_FALSE(none.is_some_and([](const std::string&) { return true; }));
  EXPECT_EQ(some.map([](const std::string& s) { return s.size(); }), Some(usize{3}));
  EXPECT_EQ(some.and_then([](const std::string& s) -> Option<char> { return Some(s[0]); }), Some('a'));
  EXPECT_EQ(none.or_else([] { return Some(std::string("alt")); }), Some(std::string("alt")));
  EXPECT_EQ(some.filter([](const std::string& s) { return s == "zzz"; }), None);
  EXPECT_EQ(some.as_ref().unwrap(), "abc");
  // From here on the value changes: the append makes it "abcd", replace returns that and leaves
  // "new", and the final rvalue call takes "new" out. The checks that expect "abc" must stay above
  // this line.
  some.as_mut().unwrap() += "d";
  EXPECT_EQ(*some, "abcd");
  EXPECT_EQ(some.replace("new"), Some(std::string("abcd")));
  EXPECT_EQ(std::move(some).unwrap_or_default(), "new");
}

// Copies, moves and destruction follow the value: trivial for a trivially
// copyable one (small results travel in registers), absent where it has none.
struct MoveOnly {
  MoveOnly() = default;
  // Declaring the move operations makes the implicit copy operations deleted. The assertions on
  // Option<MoveOnly> below depend on that.
  MoveOnly(MoveOnly&&) = default;
  MoveOnly& operator=(MoveOnly&&) = default;
};
static_assert(std::is_trivially_copyable_v<Option<int>>);
// The value and its flag, padded to the alignment of int: 8 bytes where int takes 4.
static_assert(sizeof(Option<int>) == 2 * sizeof(int));
static_assert(std::is_trivially_copyable_v<core::fmt::Result>);
static_assert(!std::is_trivially_copyable_v<Option<std::string>>);
// std::vector moves its elements when it grows only if the move cannot throw; otherwise it copies
// those that can be copied.
static_assert(std::is_nothrow_move_constructible_v<Option<std::string>>);
static_assert(std::is_copy_constructible_v<Option<std::string>>);
static_assert(!std::is_copy_constructible_v<Option<MoveOnly>>);
static_assert(std::is_move_constructible_v<Option<MoveOnly>>);

TEST(Option, SomeIsAnOptionItself) {
  const bool flag = true;
  // The conditional operator needs one common type, so this compiles only because Some(1) is
  // already an Option<int> that None can convert to.
  Option<int> picked = flag ? Some(1) : None;  // one type on both sides
  EXPECT_EQ(picked, Some(1));
  EXPECT_NE(picked, Some(2));
  EXPECT_TRUE(Some(1) < Some(2));
  EXPECT_TRUE(Option<int>(None) < Some(-5));  // None orders first
  // An Option<int> converts to an Option<long>, so the contained type need not match exactly.
  Option<long> widened = Some(3);
  EXPECT_EQ(widened.unwrap(), 3L);
  int x = 4;
  // std::ref asks for the reference form. The address check shows that r refers to x, while cloned
  // copies the 4 out into an Option that owns it.
  Option<int&> r = Some(std::ref(x));
  EXPECT_EQ(&r.unwrap(), &x);
  EXPECT_EQ(r.cloned(), Some(4));
  // The reference form has the same combinators, and they keep the reference.
  int y = 5;
  const Option<int&> none;
  // The explicit int& return type matters: without it the lambda would return an int by value and
  // there would be no place to compare with y.
  EXPECT_EQ(&none.unwrap_or_else([&]() -> int& { return y; }), &y);
  EXPECT_EQ(&*r.filter([](int v) { return v == 4; }), &x);
  EXPECT_TRUE(r.filter([](int v) { return v == 0; }).is_none());
  EXPECT_EQ(&*none.or_else([&] { return SomeRef(y); }), &y);
  EXPECT_EQ(r.and_then([](int& v) { return v > 0 ? Some(v * 2) : None; }), Some(8));
}

// Zero counts as not positive. The error is a Str over a string literal, which lives for the whole
// program, so returning it cannot dangle.
Result<int, Str> parse_positive(int v) {
  if (v <= 0) return Err(Str("not positive"));
  return Ok(v);
}

TEST(Result, AccessorsOnLvaluesAndRvalues) {
  Result<int, Str> ok = Ok(3);
  Result<int, Str> err = Err(Str("bad"));
  EXPECT_EQ(ok.unwrap(), 3);
  EXPECT_EQ(err.unwrap_err(), "bad");  // lvalue: the error stays
  EXPECT_EQ(err.expect_err("an error"), "bad");
  EXPECT_EQ(err.unwrap_or(7), 7);
  // The callable receives the error, so the fallback can be computed from it: "bad" has 3
  // characters.
  EXPECT_EQ(err.unwrap_or_else([](Str e) { return static_cast<int>(e.size()); }), 3);
  EXPECT_EQ(err.unwrap_or_default(), 0);
  EXPECT_EQ(ok.ok(), Some(3));
  EXPECT_EQ(err.ok(), None);
  EXPECT_EQ(err.err_opt(), Some(Str("bad")));
  EXPECT_TRUE(ok.is_ok_and([](int v) { return v == 3; }));
  EXPECT_TRUE(err.is_err_and([](Str e) { return e == "bad"; }));
  EXPECT_EQ(ok.map([](int v) { return v * 2; }).unwrap(), 6);
  EXPECT_EQ(ok.and_then(parse_positive).unwrap(), 3);
  // or_else may change the error type, here from Str to int, because the callable returns a whole
  // new Result.
  EXPECT_EQ(err.or_else([](Str) -> Result<int, int> { return Ok(9); }).unwrap(), 9);
  // The rvalue form may consume err, so this is its last use in the test.
  EXPECT_EQ(std::move(err).map_err([](Str e) { return e.size(); }).unwrap_err(), 3u);
  // err() of an lvalue copies the error for propagation.
  Result<std::string, Str> e2 = Err(Str("why"));
  Result<double, Str> forwarded = e2.err();
  EXPECT_EQ(forwarded.error(), "why");
  EXPECT_EQ(e2.error(), "why");
  // Result<void, E> has the same lvalue forms.
  const Result<void, std::string> done = Ok();
  const Result<void, std::string> failed = Err(std::string("no"));
  EXPECT_EQ(done.map([] { return 4; }).unwrap(), 4);
  EXPECT_EQ(failed.map([] { return 4; }).unwrap_err(), "no");
  EXPECT_TRUE(failed.and_then([]() -> Result<void, std::string> { return Ok(); }).is_err());
  // The callable runs on the error "no" and returns another error, Err(2), so the result is still
  // an error, now of type usize.
  EXPECT_TRUE(failed.or_else([](const std::string& e) -> Result<void, usize> { return Err(e.size()); }).is_err());
  usize seen = 0;
  // With no value to produce, the callable runs only for its effect; seen becomes 2, the length of
  // "no".
  failed.unwrap_or_else([&](const std::string& e) { seen = e.size(); });
  EXPECT_EQ(seen, 2u);
  EXPECT_EQ(failed.unwrap_err(), "no");  // every form above left the error in place
  // So has the reference form.
  int x = 1, y = 2;
  Result<int&, Str> ref_ok = OkRef(x);
  Result<int&, Str> ref_err = Err(Str("gone"));
  EXPECT_EQ(ref_err.unwrap_err(), "gone");
  EXPECT_EQ(ref_err.expect_err("an error"), "gone");
  EXPECT_EQ(ref_err.err_opt(), Some(Str("gone")));
  EXPECT_EQ(&ref_ok.unwrap_or(y), &x);
  EXPECT_EQ(&ref_err.unwrap_or(y), &y);
  EXPECT_TRUE(ref_ok.is_ok_and([](int v) { return v == 1; }));
  EXPECT_TRUE(ref_err.is_err_and([](Str e) { return e == "gone"; }));
}

TEST(Result, AsRefViewsEitherSideInPlace) {
  Result<std::string, Str> ok = Ok(std::string("abc"));
  Result<std::string, Str> err = Err(Str("bad"));
  const Result<std::string, Str>& const_ok = ok;
  Result<const std::string&, const Str&> view = const_ok.as_ref();
  // Equal addresses show that the view refers to the string inside ok. Comparing contents alone
  // would also pass for a copy.
  EXPECT_EQ(&view.unwrap(), &ok.value());
  EXPECT_EQ(&err.as_ref().unwrap_err(), &err.error());
  EXPECT_EQ(&*ok.as_ref().ok(), &ok.value());
  EXPECT_EQ(&*err.as_ref().err_opt(), &err.error());
  EXPECT_TRUE(err.as_ref().ok().is_none());
  EXPECT_TRUE(ok.as_ref().err_opt().is_none());
  const auto size = [](const std::string& s) { return s.size(); };
  EXPECT_EQ(ok.as_ref().map_or(usize{0}, size), 3u);
  EXPECT_EQ(err.as_ref().map_or(usize{0}, size), 0u);
  EXPECT_TRUE(err.as_ref().is_err_and([](Str e) { return e == "bad"; }));
  ok.as_mut().unwrap() += "d";
  // Writing through the mutable view replaces the error in err itself, which is why the later
  // checks expect "worse".
  err.as_mut().unwrap_err() = Str("worse");
  EXPECT_EQ(ok.value(), "abcd");
  // cloned turns the view back into a Result that owns its sides, so it can be compared with err
  // directly.
  EXPECT_EQ(err.as_ref().cloned(), err);
  // The view held const references to ok already, so assigning to it can only rebind it, not write
  // to the string.
  view = ok.as_mut();  // a mutable view converts to a const one
  EXPECT_EQ(view, ok.as_ref());
  EXPECT_EQ(vorx::testing::render<"{:?} {:?}">(ok.as_ref(), err.as_ref()), "Ok(\"abcd\") Err(\"worse\")");
}

TEST(Result, AsRefOfAResultWithoutAValueViewsTheError) {
  Result<void, Str> ok = Ok();
  Result<void, Str> err = Err(Str("bad"));
  const Result<void, Str>& const_err = err;
  Result<void, const Str&> view = const_err.as_ref();
  EXPECT_TRUE(ok.as_ref().is_ok());
  // Nothing is returned here; the check is that unwrap on an Ok view does not panic.
  ok.as_ref().unwrap();
  EXPECT_TRUE(view.is_err());
  EXPECT_EQ(&view.unwrap_err(), &err.error());
  EXPECT_EQ(&*err.as_ref().err_opt(), &err.error());
  EXPECT_TRUE(ok.as_ref().err_opt().is_none());
  EXPECT_TRUE(err.as_ref().is_err_and([](Str e) { return e == "bad"; }));
  err.as_mut().unwrap_err() = Str("worse");
  EXPECT_EQ(err.error(), "worse");
  EXPECT_EQ(err.as_ref().cloned(), err);
  EXPECT_EQ(ok.as_ref().cloned(), ok);
  view = err.as_mut();  // a mutable view converts to a const one
  EXPECT_EQ(view, err.as_ref());
  EXPECT_FALSE(view == ok.as_ref());
  EXPECT_EQ(vorx::testing::render<"{:?} {:?}">(ok.as_ref(), err.as_ref()), "Ok(()) Err(\"worse\")");

  // The one-word I/O result gives the same view.
  core::io::Result<void> io_err = Err(core::io::Error::from(core::io::ErrorKind::NotFound));
  // Even with its compact layout, the view has to refer to the stored error itself and not to a
  // temporary made from it.
  EXPECT_EQ(&io_err.as_ref().unwrap_err(), &io_err.error());
  EXPECT_TRUE(core::io::Result<void>(Ok()).as_ref().is_ok());
}

TEST(Result, ViewsMapAndChainWithoutMovingOutOfTheResult) {
  const auto size = [](const std::string& s) { return s.size(); };
  const auto err_size = [](const Str& e) { return e.size(); };
  const auto positive = [](const std::string& s) -> Result<usize, const Str&> { return Ok(s.size()); };
  const std::string fallback = "fallback";
  // One Result with the rendered text expected after each of map, map_err and and_then, so the
  // same loop body covers both the Ok and the Err side.
  struct Row {
    Result<std::string, Str> r;
    const char* map;
    const char* map_err;
    const char* and_then;
  };
  Row rows[] = {
      {Ok(std::string("abc")), "Ok(3)", "Ok(\"abc\")", "Ok(3)"},
      {Err(Str("bad")), "Err(\"bad\")", "Err(3)", "Err(\"bad\")"},
  };
  // The loop reads through a const reference, so only const forms run in it. The rows themselves
  // stay non-const because the lines after the loop change them.
  for (Row& row : rows) {
    SCOPED_TRACE(row.map);
    const Result<std::string, Str>& r = row.r;
    EXPECT_EQ(vorx::testing::render<"{:?}">(r.as_ref().map(size)), row.map);
    EXPECT_EQ(vorx::testing::render<"{:?}">(r.as_ref().map_err(err_size)), row.map_err);
    EXPECT_EQ(vorx::testing::render<"{:?}">(r.as_ref().and_then(positive)), row.and_then);
    // What a view hands on is the viewed side itself, not a copy.
    if (r.is_ok()) {
      EXPECT_EQ(&r.as_ref().map_err(err_size).unwrap(), &r.value());
      // The lambda spells out its reference return type so that the result is a place. On Ok that
      // place is the stored string, on Err it is fallback.
      EXPECT_EQ(&r.as_ref().unwrap_or_else([&](const Str&) -> const std::string& { return fallback; }), &r.value());
    } else {
      EXPECT_EQ(&r.as_ref().map(size).unwrap_err(), &r.error());
      EXPECT_EQ(&r.as_ref().unwrap_or_else([&](const Str&) -> const std::string& { return fallback; }), &fallback);
    }
    // Both rows give 3, because "abc" and "bad" each have three characters, although a different
    // callable runs for each.
    EXPECT_EQ(r.as_ref().map_or_else(err_size, size), 3u);
    EXPECT_EQ(r.as_ref().cloned(), r);  // every view above left the Result as it was
  }
  // A mutable view maps in place: a callable returning a reference keeps it.
  rows[0].r.as_mut().map([](std::string& s) -> std::string& { return s += "d"; }).unwrap() += "e";
  // The callable appended "d" in place and returned the same string, so the "e" added to the
  // unwrapped result landed there too.
  EXPECT_EQ(rows[0].r.value(), "abcde");
  rows[1].r.as_mut().map_err([](Str& e) -> Str& { return e = Str("worse"); });
  EXPECT_EQ(rows[1].r.error(), "worse");
  std::string spare;
  EXPECT_EQ(&rows[0].r.as_mut().unwrap_or_else([&](Str&) -> std::string& { return spare; }), &rows[0].r.value());
  usize seen = 0;
  // The callable's error type is Str&, matching the mutable view, so the original error can pass
  // through by reference.
  EXPECT_TRUE(rows[1].r.as_mut().and_then([&](std::string& s) -> Result<void, Str&> {
    seen = s.size();
    return Ok();
  }).is_err());
  EXPECT_EQ(seen, 0u);  // not called on an error
}

TEST(Result, ViewsOfAResultWithoutAValueMapToo) {
  Result<void, Str> ok = Ok();
  Result<void, Str> err = Err(Str("bad"));
  const auto seven = [] { return 7; };
  const auto err_size = [](const Str& e) { return e.size(); };
  EXPECT_EQ(vorx::testing::render<"{:?} {:?}">(ok.as_ref().map(seven), err.as_ref().map(seven)), "Ok(7) Err(\"bad\")");
  EXPECT_EQ(&err.as_ref().map(seven).unwrap_err(), &err.error());
  EXPECT_EQ(vorx::testing::render<"{:?} {:?}">(ok.as_ref().map_err(err_size), err.as_ref().map_err(err_size)),
            "Ok(()) Err(3)");
  const auto then = []() -> Result<int, const Str&> { return Ok(1); };
  EXPECT_EQ(vorx::testing::render<"{:?} {:?}">(ok.as_ref().and_then(then), err.as_ref().and_then(then)),
            "Ok(1) Err(\"bad\")");
  usize seen = 0;
  ok.as_ref().unwrap_or_else([&](const Str& e) { seen += e.size(); });
  err.as_mut().unwrap_or_else([&](Str& e) { seen += e.size(); });
  // Only the error side calls its function. The 3 is the length of "bad", and any call on the Ok
  // side would have had to show up in the same counter.
  EXPECT_EQ(seen, 3u);
  EXPECT_TRUE(ok.as_ref().is_ok_and([] { return true; }));
  EXPECT_EQ(err.as_mut().map_or(0, seven), 0);

  // The one-word I/O result has the same views, and they map alike.
  core::io::Result<void> io_ok = Ok();
  core::io::Result<void> io_err = Err(core::io::Error::from(core::io::ErrorKind::NotFound));
  const auto kind = [](const core::io::Error& e) { return e.kind(); };
  EXPECT_TRUE(io_ok.as_ref().map_err(kind).is_ok());
  EXPECT_EQ(io_err.as_ref().map_err(kind).unwrap_err(), core::io::ErrorKind::NotFound);
  EXPECT_EQ(io_err.as_ref().map(seven).unwrap_err().kind(), core::io::ErrorKind::NotFound);
  // These two lines call map on the I/O result itself, not on a view, and consume it, so they come
  // last. The error passes through map unchanged and map_err then reads its kind.
  EXPECT_EQ(std::move(io_ok).map(seven).unwrap(), 7);
  EXPECT_EQ(std::move(io_err).map(seven).map_err(kind).unwrap_err(), core::io::ErrorKind::NotFound);
}

TEST(Result, TheReferenceFormMapsAndFallsBackToAPlace) {
  int x = 4, y = 9;
  Result<int&, Str> ok = OkRef(x);
  Result<int&, Str> err = Err(Str("gone"));
  const auto twice = [](int& v) { return v * 2; };
  EXPECT_EQ(vorx::testing::render<"{:?} {:?}">(ok.map(twice), err.map(twice)), "Ok(8) Err(\"gone\")");
  EXPECT_EQ(&ok.map_err([](const Str& e) { return e.size(); }).unwrap(), &x);
  // The lines below still read "gone" from err, so the test relies on a moved-from Str staying
  // intact. An owning string type would not guarantee that.
  EXPECT_EQ(std::move(err).map_err([](Str e) { return e.size(); }).unwrap_err(), 4u);
  const auto half = [](int& v) -> Result<int, Str> {
    if (v % 2 != 0) return Err(Str("odd"));
    return Ok(v / 2);
  };
  // half gets the referenced 4 and returns Ok(2). On err the next line shows that it is skipped
  // and the first error kept.
  EXPECT_EQ(ok.and_then(half).unwrap(), 2);
  EXPECT_EQ(err.and_then(half).unwrap_err(), "gone");
  EXPECT_EQ(&ok.unwrap_or_else([&](const Str&) -> int& { return y; }), &x);
  // Only the error side falls back to y; the line above shows that ok keeps yielding x, so both
  // results are places rather than copies.
  EXPECT_EQ(&err.unwrap_or_else([&](const Str&) -> int& { return y; }), &y);
  // Its view keeps the reference and refers to the error.
  Result<int&, const Str&> view = err.as_ref();
  EXPECT_EQ(&view.unwrap_err(), &err.error());
  EXPECT_EQ(&ok.as_ref().map_err([](const Str& e) { return e.size(); }).unwrap(), &x);
  // cloned copies the referenced 4 into a Result<int, Str>. The extra parentheses keep the comma
  // in the template arguments from splitting the macro call.
  EXPECT_EQ(ok.as_ref().cloned(), (Result<int, Str>(Ok(4))));
}

TEST(Result, WrongSideAccessorsPanicWithTheOtherSide) {
  // Each closure builds its own Result and then asks for the side that is not there. The stored
  // line number identifies the failing row, since all rows share one loop.
  struct Case {
    int line;
    std::function<void()> f;
    const char* message;
  };
  // The expect forms put the caller's text before the value and the unwrap forms name the method
  // called. Results without a value print "()", except for err(), whose message ends without one.
  // Calls through a view give the same wording as direct calls.
  const Case cases[] = {
      {__LINE__, [] { Result<int, int> r = Ok(1); r.unwrap_err(); },
       "called `Result::unwrap_err()` on an `Ok` value: 1"},
      {__LINE__, [] { Result<int, int> r = Ok(1); r.expect_err("wanted an error"); },
       "wanted an error: 1"},
      {__LINE__, [] { Result<void, int> r = Ok(); r.unwrap_err(); },
       "called `Result::unwrap_err()` on an `Ok` value: ()"},
      {__LINE__, [] { Result<void, int> r = Ok(); (void)r.err(); }, "called `Result::err()` on an `Ok` value"},
      {__LINE__, [] { Result<void, int> r = Ok(); r.as_ref().unwrap_err(); },
       "called `Result::unwrap_err()` on an `Ok` value: ()"},
      {__LINE__, [] { Result<void, int> r = Err(7); r.as_mut().expect("wanted success"); }, "wanted success: 7"},
      {__LINE__, [] { const Result<int, int> r = Err(5); r.unwrap(); },
       "called `Result::unwrap()` on an `Err` value: 5"},
      {__LINE__, [] { Result<int, int> r = Ok(2); r.as_ref().unwrap_err(); },
       "called `Result::unwrap_err()` on an `Ok` value: 2"},
      {__LINE__, [] { Result<int, int> r = Err(6); r.as_mut().expect("wanted a value"); }, "wanted a value: 6"},
      {__LINE__, [] { int v = 8; Result<int&, int> r = OkRef(v); r.unwrap_err(); },
       "called `Result::unwrap_err()` on an `Ok` value: 8"},
      {__LINE__, [] { Result<std::string, int> r = Err(3); r.as_ref().map([](const std::string& s) { return s.size(); }).unwrap(); },
       "called `Result::unwrap()` on an `Err` value: 3"},
      {__LINE__, [] { core::io::Result<void> r = Ok(); (void)std::move(r).unwrap_err(); },
       "called `Result::unwrap_err()` on an `Ok` value: ()"},
      {__LINE__, [] { core::io::Result<void> r = Ok(); (void)std::move(r).err(); }, "called `Result::err()` on an `Ok` value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto caught = panic::catch_unwind(c.f);
    // This must stop the test on failure, because the next line reads the error side, which exists
    // only if the closure panicked.
    ASSERT_TRUE(caught.is_err());
    // Comparing through std::string_view checks the characters of the whole message rather than
    // two pointers.
    EXPECT_EQ(std::string_view(panic::payload_as_str(caught.error())), c.message);
  }
}

TEST(Str, HashesAndConvertsLikeTheStandardStrings) {
  const std::string owned = "hello";
  const Str s = owned;  // a view of the std::string
  // Equal pointers show that no characters were copied, so s is valid only while owned lives and
  // is not modified.
  EXPECT_EQ(s.data(), owned.data());
  // The standard requires std::string and std::string_view to hash equal text alike. Str must join
  // them so that a hash computed from one type can find a key stored as another.
  EXPECT_EQ(std::hash<Str>{}(s), std::hash<std::string_view>{}("hello"));
  EXPECT_EQ(std::hash<Str>{}(s), std::hash<std::string>{}(owned));
  EXPECT_EQ(std::string(s), "hello");
  // The three-way operator binds tighter than the less-than sign, so this tests whether the
  // ordering of the two strings is below zero.
  EXPECT_TRUE(Str("abc") <=> Str("abd") < 0);
}

}  // namespace vocabulary_accessors
