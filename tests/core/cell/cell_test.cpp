/*
 * Exercises cells that are filled at most once until emptied. OnceCell takes its value from set or
 * from an initialiser, and a failed initialiser leaves it open for another try. LazyCell carries
 * its own initialiser, and a panic there makes later forcing fatal.
 */
#include <gtest/gtest.h>

#include "vorx/std/panicking/panic_count.hpp"
#include "vorx/core/cell/lazy_cell.hpp"
#include "vorx/core/cell/once_cell.hpp"

namespace {
using namespace vorx;
using cell::LazyCell;
using cell::OnceCell;

struct Unwind {};

TEST(OnceCell, FillsOnceAndKeepsTheValue) {
  OnceCell<int> c;
  EXPECT_TRUE(c.get().is_none());
  int runs = 0;
  EXPECT_EQ(c.get_or_init([&] { return ++runs; }), 1);
  EXPECT_EQ(c.get_or_init([&] { return ++runs; }), 1);
  EXPECT_EQ(runs, 1);
  auto rejected = c.set(5);
  ASSERT_TRUE(rejected.is_err());
  EXPECT_EQ(rejected.error(), 5);
  // take empties the cell again, which is why the following set succeeds.
  EXPECT_EQ(c.take().unwrap(), 1);
  EXPECT_TRUE(c.set(2).is_ok());
  EXPECT_EQ(*c.get(), 2);
}

TEST(OnceCell, FailedInitialiserLeavesItEmpty) {
  OnceCell<int> c;
  auto r = c.get_or_try_init([]() -> Result<int, int> { return Err(4); });
  ASSERT_TRUE(r.is_err());
  EXPECT_EQ(r.error(), 4);
  EXPECT_TRUE(c.get().is_none());
  EXPECT_EQ(*c.get_or_try_init([]() -> Result<int, int> { return Ok(8); }), 8);
}

TEST(OnceCell, InitialiserThatFillsTheSameCellPanics) {
  OnceCell<int> c;
  // A death test runs the statement in a child process, so the parent survives the abort.
  EXPECT_DEATH(c.get_or_init([&] {
    c.set(1);
    return 2;
  }),
               "reentrant init");
}

TEST(LazyCell, ComputesOnFirstUse) {
  int runs = 0;
  auto f = [&] { return ++runs * 10; };
  LazyCell<int, decltype(f)> lazy(f);
  EXPECT_TRUE(lazy.get().is_none());
  EXPECT_EQ(*lazy, 10);
  EXPECT_EQ(lazy.force(), 10);
  EXPECT_EQ(runs, 1);
}

TEST(LazyCell, PanickingInitialiserPoisonsIt) {
  // The first force lets the exception through; the second must die instead of running the
  // initialiser again.
  LazyCell<int> lazy([]() -> int { throw Unwind{}; });
  try {
    lazy.force();
  } catch (const Unwind&) {
  }
  EXPECT_TRUE(lazy.get().is_none());
  EXPECT_DEATH(lazy.force(), "LazyCell instance has previously been poisoned");
}

}  // namespace
