#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "vorx/std/panicking/panic_count.hpp"

namespace {
namespace panic_count = vorx::panicking::panic_count;
using panic_count::MustAbort;

TEST(PanicCount, HookStateAndCounts) {
  EXPECT_FALSE(vorx::thread::panicking());
  EXPECT_TRUE(panic_count::increase(true).is_none());
  EXPECT_TRUE(vorx::thread::panicking());
  EXPECT_EQ(panic_count::get_count(), 1u);
  // A panic while this thread runs the hook.
  auto nested = panic_count::increase(true);
  ASSERT_TRUE(nested.is_some());
  EXPECT_EQ(*nested, MustAbort::PanicInHook);
  EXPECT_EQ(panic_count::get_count(), 1u);  // the thread count is not raised then
  panic_count::GLOBAL_PANIC_COUNT.fetch_sub(1);  // undo the global add the caller would abort on
  panic_count::finished_panic_hook();
  // After the hook, a panic from a destructor while unwinding is counted.
  EXPECT_TRUE(panic_count::increase(true).is_none());
  EXPECT_EQ(panic_count::get_count(), 2u);
  panic_count::decrease();
  panic_count::decrease();
  EXPECT_FALSE(vorx::thread::panicking());
  EXPECT_EQ(panic_count::GLOBAL_PANIC_COUNT.load(), 0u);
}

TEST(PanicCount, OtherThreadsAskTheirOwnCount) {
  ASSERT_TRUE(panic_count::increase(false).is_none());
  bool other_panicking = true;
  std::thread([&] { other_panicking = vorx::thread::panicking(); }).join();
  EXPECT_FALSE(other_panicking);
  EXPECT_TRUE(vorx::thread::panicking());
  panic_count::decrease();
}

}  // namespace
