// Option, Result and the one-thread cells when a copy, move, assignment,
// comparison or destructor of the value panics: every mutating operation at
// every point where the value's code runs.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/panic_injection.hpp"
#include "vorx/core/cell/lazy_cell.hpp"
#include "vorx/core/cell/once_cell.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/std/panic/catch_unwind.hpp"

namespace {
using namespace vorx;
using vorx_test::Counted;
using vorx_test::every_injection_point;
using vorx_test::Injector;

// Must differ from every value() the tables expect, including -1, which is what a moved-from
// Counted reports.
constexpr int NONE = -100;  // "the Option is empty" in the tables below

// Reads the state and checks it in one go: an Option that claims Some over a value already
// destroyed fails is_live() here, whatever number comes back.
int contents(const Option<Counted>& o) {
  if (o.is_none()) return NONE;
  EXPECT_TRUE(o->is_live());
  return o->value();
}

Option<Counted> make_option(bool some, int value) {
  Option<Counted> o;
  if (some) o.emplace(value);
  return o;
}

// Each operation runs on `o` (starting None or Some(1)) with `other`
// (Some(2)) beside it; `after_none` / `after_some` are o's contents after the
// operation completed from either start.
struct OptionCase {
  int line;
  const char* name;
  std::function<void(Option<Counted>& o, Option<Counted>& other)> op;
  int after_none;
  int after_some;
};

// The expected contents tell moving from emptying. take() leaves None, while move-construct leaves
// o as Some of a moved-from value, hence -1. unwrap_or moves out of o and also gives -1, but
// unwrap_or_else is called on an lvalue, copies, and leaves 1. In "map by move" Some(1) becomes 1
// + 10 = 11, and None stays None because the callable is not run.
const OptionCase OPTION_CASES[] = {
    {__LINE__, "copy-assign Some", [](auto& o, auto& other) { o = other; }, 2, 2},
    {__LINE__, "move-assign Some", [](auto& o, auto& other) { o = std::move(other); }, 2, 2},
    {__LINE__, "copy-assign None", [](auto& o, auto&) { o = Option<Counted>(); }, NONE, NONE},
    {__LINE__, "assign None", [](auto& o, auto&) { o = None; }, NONE, NONE},
    {__LINE__, "emplace", [](auto& o, auto&) { o.emplace(5); }, 5, 5},
    {__LINE__, "emplace from the other", [](auto& o, auto& other) { o.emplace(*other); }, 2, 2},
    {__LINE__, "replace", [](auto& o, auto&) { o.replace(Counted(6)); }, 6, 6},
    {__LINE__, "take", [](auto& o, auto&) { o.take(); }, NONE, NONE},
    {__LINE__, "copy-construct", [](auto& o, auto&) { Option<Counted> c(o); }, NONE, 1},
    {__LINE__, "move-construct", [](auto& o, auto&) { Option<Counted> c(std::move(o)); }, NONE, -1},
    {__LINE__, "Some of a copy", [](auto& o, auto& other) { o = Some(*other); }, 2, 2},
    {__LINE__, "map by move", [](auto& o, auto&) { o = std::move(o).map([](Counted c) { return Counted(c.value() + 10); }); }, NONE, 11},
    {__LINE__, "map by reference", [](auto& o, auto&) { auto m = o.map([](const Counted& c) { return c; }); }, NONE, 1},
    {__LINE__, "and_then", [](auto& o, auto&) { o = std::move(o).and_then([](Counted c) { return Some(std::move(c)); }); }, NONE, 1},
    {__LINE__, "or_else", [](auto& o, auto&) { o = std::move(o).or_else([] { return Some(Counted(7)); }); }, 7, 1},
    {__LINE__, "filter", [](auto& o, auto&) { o = std::move(o).filter([](const Counted& c) { return c.value() == 1; }); }, NONE, 1},
    {__LINE__, "unwrap_or", [](auto& o, auto&) { Counted c = std::move(o).unwrap_or(Counted(8)); }, NONE, -1},
    {__LINE__, "unwrap_or_else", [](auto& o, auto&) { Counted c = o.unwrap_or_else([] { return Counted(9); }); }, NONE, 1},
    {__LINE__, "unwrap_or_default", [](auto& o, auto&) { Counted c = std::move(o).unwrap_or_default(); }, NONE, -1},
    {__LINE__, "compare", [](auto& o, auto& other) { (void)(o == other); }, NONE, 1},
    {__LINE__, "destroy", [](auto& o, auto&) { Option<Counted> gone(std::move(o)); }, NONE, -1},
};

// Runs each table row from None and from Some(1). After a panic the exact contents are left open,
// but both Options must still be readable and hold live values if they claim any; the after_
// columns apply only when the operation completed.
TEST(PanicSafety, OptionStaysValidAtEveryInjectionPoint) {
  for (const OptionCase& c : OPTION_CASES) {
    for (const bool some : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (some ? " on Some" : " on None") << " (line " << c.line << ")");
      // Both Options are built inside the callback, so no run sees what an earlier injected panic
      // left behind.
      const long points = every_injection_point([&](Injector& inj) {
        Option<Counted> o = make_option(some, 1);
        Option<Counted> other = make_option(true, 2);
        const bool panicked = inj.run([&] { c.op(o, other); });
        const int now = contents(o);
        // The returned number is dropped on purpose: other may be intact or moved from, and only
        // the liveness check inside contents() matters.
        contents(other);
        if (!panicked) { EXPECT_EQ(now, some ? c.after_some : c.after_none); }
      });
      // Guards against a row that passes without testing anything. It is limited to the Some start
      // because an operation such as take() on None has no value whose code could run.
      if (some) { EXPECT_GT(points, 0) << "the operation ran no code of the value"; }
    }
  }
}

using R = Result<Counted, Counted>;

R make_result(bool ok, int value) { return ok ? R(Ok(Counted(value))) : R(Err(Counted(value))); }

// Ok(v) as v, Err(v) as 1000 + v, the emptied state as NONE.
int contents(const R& r) {
  if (r.is_ok()) {
    EXPECT_TRUE(r->is_live());
    return r->value();
  }
  if (r.is_err()) {
    EXPECT_TRUE(r.error().is_live());
    return 1000 + r.error().value();
  }
  // Neither side is present. An assignment gets here when it panics after destroying the old side
  // and before the new one is complete.
  return NONE;
}

// Covers the eight combinations of destination side, source side and copy or move. Assignments
// that switch sides matter most: the flag must not name a side whose value is gone or was never
// built.
TEST(PanicSafety, ResultAssignmentNeverClaimsAMissingSide) {
  for (const bool to_ok : {false, true}) {
    for (const bool from_ok : {false, true}) {
      for (const bool copy : {false, true}) {
        SCOPED_TRACE(testing::Message() << (copy ? "copy" : "move") << (from_ok ? " Ok" : " Err")
                                        << (to_ok ? " onto Ok" : " onto Err"));
        const long points = every_injection_point([&](Injector& inj) {
          R r = make_result(to_ok, 1);
          R source = make_result(from_ok, 2);
          const bool panicked = inj.run([&] {
            if (copy) r = source;
            else r = std::move(source);
          });
          const int now = contents(r);
          contents(source);
          // The 1000 offset puts side and value in one number: Err(2) assigned over Ok(1) gives
          // assigned = 1002 and old = 1, so a right value on the wrong side is noticed.
          const int assigned = (from_ok ? 0 : 1000) + 2;
          const int old = (to_ok ? 0 : 1000) + 1;
          // Copy and move differ in what a panic may leave. A move sets nothing aside, so every
          // injected panic must leave r with neither side; the old value must not survive it.
          if (!panicked) { EXPECT_EQ(now, assigned); }
          // A copy is made aside first: a panic there leaves the old value.
          // Once the old side is gone, a panic leaves neither (or, when the
          // spent copy's destructor panics, the new value).
          else if (copy) { EXPECT_TRUE(now == old || now == NONE || now == assigned) << now; }
          else { EXPECT_EQ(now, NONE); }
        });
        EXPECT_GE(points, 2);  // at least the old side's destruction and the new side's construction
      }
    }
  }
}

// Has no expected contents, unlike OptionCase: these rows only require that r can still be
// inspected afterwards and that the side it reports is live.
struct ResultCase {
  int line;
  const char* name;
  std::function<void(R& r)> op;
};

// Rows that start from std::move(r) may leave a moved-from value in r, which still counts as live.
// Rows on r itself or on a view let the callable copy from, or move out of, the value stored in r.
const ResultCase RESULT_CASES[] = {
    {__LINE__, "copy-construct", [](R& r) { R c(r); }},
    {__LINE__, "move-construct", [](R& r) { R c(std::move(r)); }},
    {__LINE__, "map", [](R& r) { auto m = std::move(r).map([](Counted c) { return c; }); }},
    {__LINE__, "map_err", [](R& r) { auto m = std::move(r).map_err([](Counted c) { return c; }); }},
    {__LINE__, "and_then", [](R& r) { auto m = std::move(r).and_then([](Counted c) -> R { return Ok(std::move(c)); }); }},
    {__LINE__, "or_else", [](R& r) { auto m = std::move(r).or_else([](Counted c) -> R { return Err(std::move(c)); }); }},
    {__LINE__, "ok", [](R& r) { auto m = std::move(r).ok(); }},
    {__LINE__, "err_opt", [](R& r) { auto m = r.err_opt(); }},
    {__LINE__, "unwrap_or", [](R& r) { Counted c = std::move(r).unwrap_or(Counted(3)); }},
    {__LINE__, "compare", [](R& r) { (void)(r == make_result(true, 1)); }},
    // The views hand the callable the side in place; what it copies or
    // moves out may panic, and the viewed Result stays whole.
    {__LINE__, "as_ref().map", [](R& r) { auto m = r.as_ref().map([](const Counted& c) { return c; }); }},
    {__LINE__, "as_mut().map_err", [](R& r) { auto m = r.as_mut().map_err([](Counted& c) { return std::move(c); }); }},
    {__LINE__, "as_ref().and_then", [](R& r) {
       // The error type is const Counted& because the view's own error is a reference and and_then
       // passes it through unchanged. Ok(c) copies the value, and that copy is a place to panic.
       auto m = r.as_ref().and_then([](const Counted& c) -> Result<Counted, const Counted&> { return Ok(c); });
     }},
    {__LINE__, "unwrap_or_else", [](R& r) { Counted c = std::move(r).unwrap_or_else([](Counted e) { return e; }); }},
    {__LINE__, "map_or_else", [](R& r) {
       // The callable for the error comes first, the one for the value second. Both take
       // references and return copies.
       Counted c = r.map_or_else([](const Counted& e) { return e; }, [](const Counted& v) { return v; });
     }},
    {__LINE__, "inspect", [](R& r) { R m = std::move(r).inspect([](const Counted& c) { Counted copy = c; }); }},
    {__LINE__, "cloned", [](R& r) { R m = r.as_ref().cloned(); }},
};

// The number of injection points is not checked here, since a row may have nothing to run on one
// side: as_mut().map_err on an Ok does not call its callable.
TEST(PanicSafety, ResultOperationsStayValidAtEveryInjectionPoint) {
  for (const ResultCase& c : RESULT_CASES) {
    for (const bool ok : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (ok ? " on Ok" : " on Err") << " (line " << c.line << ")");
      every_injection_point([&](Injector& inj) {
        R r = make_result(ok, 1);
        inj.run([&] { c.op(r); });
        contents(r);
      });
    }
  }
}

// Produces the emptied state deliberately and checks how it behaves: is_ok() and is_err() are both
// false, unwrap() panics with a message of its own, and a new assignment makes the Result usable
// again.
TEST(PanicSafety, AResultEmptiedByAPanicReportsItself) {
  R r = Ok(Counted(1));
  R source = Err(Counted(2));
  vorx_test::ledger().armed = true;
  // Restricting the kinds to MOVE keeps the destruction of the old Ok(1) from being the operation
  // that panics. The panic comes while Err(2) is moved in, when the old side is already gone.
  vorx_test::ledger().kinds = vorx_test::MOVE;
  vorx_test::ledger().point = 1;
  EXPECT_TRUE(panic::catch_unwind([&] { r = std::move(source); }).is_err());
  // Clears the settings before the Result is used again, because the assignment of Ok(Counted(3))
  // below moves Counted values too.
  vorx_test::ledger() = {};
  EXPECT_FALSE(r.is_ok());
  EXPECT_FALSE(r.is_err());
  // Returns the int rather than the Counted, so the closure yields a plain number if unwrap()
  // wrongly succeeds.
  auto unwrapped = panic::catch_unwind([&] { return r.unwrap().value(); });
  ASSERT_TRUE(unwrapped.is_err());
  EXPECT_EQ(std::string_view(panic::payload_as_str(unwrapped.error())),
            "`Result` used after a panic interrupted its assignment");
  r = Ok(Counted(3));  // assignable again
  EXPECT_EQ(r->value(), 3);
}

using Cell = cell::OnceCell<Counted>;

struct OnceCase {
  int line;
  const char* name;
  std::function<void(Cell& c)> op;
};

const OnceCase ONCE_CASES[] = {
    {__LINE__, "set", [](Cell& c) { auto r = c.set(Counted(5)); }},
    {__LINE__, "get_or_init", [](Cell& c) { c.get_or_init([] { return Counted(6); }); }},
    {__LINE__, "get_or_try_init", [](Cell& c) {
       auto r = c.get_or_try_init([]() -> Result<Counted, int> { return Ok(Counted(7)); });
     }},
    {__LINE__, "try_insert", [](Cell& c) { auto r = c.try_insert(Counted(8)); }},
    {__LINE__, "take", [](Cell& c) { auto r = c.take(); }},
    {__LINE__, "into_inner", [](Cell& c) { auto r = std::move(c).into_inner(); }},
};

// Each operation runs on a new cell, empty or holding 1. A panic may leave the cell either way, so
// an empty one is accepted; a cell that hands out a value must hand out a live one.
TEST(PanicSafety, OnceCellStaysValidAtEveryInjectionPoint) {
  for (const OnceCase& c : ONCE_CASES) {
    for (const bool full : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (full ? " on a full cell" : " on an empty cell"));
      every_injection_point([&](Injector& inj) {
        Cell cell;
        if (full) (void)cell.set(Counted(1));
        inj.run([&] { c.op(cell); });
        if (auto v = cell.get()) { EXPECT_TRUE(v->is_live()); }
      });
    }
  }
}

TEST(PanicSafety, LazyCellStaysValidAtEveryInjectionPoint) {
  // The callable owns a Counted, so that moving and destroying it run
  // counted code too; the value it makes is another.
  struct Make {
    // Gives the callable itself a destructor and moves that can panic, separately from the value
    // it makes.
    Counted seed;
    Counted operator()() const { return Counted(seed.value() + 1); }
  };
  for (const bool forced_before : {false, true}) {
    SCOPED_TRACE(forced_before ? "dropping a forced cell" : "forcing, then dropping");
    every_injection_point([&](Injector& inj) {
      // The Option lets the cell's destructor run at a chosen moment: lazy = None destroys it
      // inside inj.run, where a panic from that destructor is caught and counted.
      Option<cell::LazyCell<Counted, Make>> lazy;
      lazy.emplace(Make{Counted(1)});
      if (forced_before) (void)lazy->force();
      const bool panicked = inj.run([&] {
        // The seed is 1 and Make adds 1, so the first force() yields 2.
        if (!forced_before) { EXPECT_EQ(lazy->force().value(), 2); }
        lazy = None;
      });
      if (!panicked) { EXPECT_TRUE(lazy.is_none()); }
    });
  }
  // The cell's destructor must pass on the exception specification of what it holds. Were it
  // noexcept for Counted, a panic from the value's destructor would terminate the program instead
  // of reaching inj.run; with int there is nothing that can throw.
  static_assert(!std::is_nothrow_destructible_v<cell::LazyCell<Counted, Make>>);
  static_assert(std::is_nothrow_destructible_v<cell::LazyCell<int>>);
}

// A type that overloads unary & still lives in an Option and a Result.
struct Sly {
  int v;
  // Returns null, so library code that wrote &value where std::addressof is needed would get a
  // null pointer to the stored object.
  Sly* operator&() const { return nullptr; }
};

// Goes through access, emplace, as_ref and a change from Ok to Err, the places where a container
// is likely to take the address of its value.
TEST(PanicSafety, OverloadedAddressOfIsNotUsed) {
  Option<Sly> o = Some(Sly{3});
  EXPECT_EQ(o->v, 3);
  o.emplace(Sly{4});
  EXPECT_EQ(o.as_ref().unwrap().v, 4);
  Result<Sly, int> r = Ok(Sly{5});
  EXPECT_EQ(r->v, 5);
  r = Err(6);
  ASSERT_TRUE(r.is_err());
  EXPECT_EQ(r.error(), 6);
}

// Both sides are std::string, so the type system cannot tell a wrong read apart; only the check at
// run time stops err() from handing out the Ok string as an error.
TEST(PanicSafety, ErrOfAnOkValuePanicsInsteadOfReadingIt) {
  auto caught = panic::catch_unwind([] {
    Result<std::string, std::string> r = Ok(std::string("fine"));
    auto e = std::move(r).err();
    return e.error.size();
  });
  ASSERT_TRUE(caught.is_err());
  EXPECT_EQ(std::string_view(panic::payload_as_str(caught.error())), "called `Result::err()` on an `Ok` value");
}

// The first insert succeeds and yields 1. The second is refused, and its error pairs the value
// already in the cell with the refused one, in that order, which the message shows as (1, 2).
TEST(PanicSafety, TryInsertOfAFullCellUnwrapsWithBothValues) {
  cell::OnceCell<int> c;
  EXPECT_EQ(c.try_insert(1).unwrap(), 1);
  auto caught = panic::catch_unwind([&] { return c.try_insert(2).unwrap(); });
  ASSERT_TRUE(caught.is_err());
  EXPECT_EQ(std::string_view(panic::payload_as_str(caught.error())),
            "called `Result::unwrap()` on an `Err` value: (1, 2)");
}

}  // namespace
