/*
 * Checks that a ReentrantLock nests on the thread that owns it and keeps other threads out until
 * the last guard goes. Three pieces of state are watched together through Access: the owner's
 * thread id, the nesting count and the inner lock's word. The inner lock is taken once by the
 * outermost guard, while nested guards change only the count. Two tests write the count or watch
 * the word directly to reach the overflow limit and a blocked thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>
#include <vector>

#include "tests/std/sync/test_access.hpp"
#include "vorx/std/sync/reentrant_lock.hpp"
#include "vorx/std/thread/id/current_id.hpp"

namespace {
using namespace vorx;
using sync::ReentrantLock;
using sync_test::Access;
using sync_test::eventually;

TEST(ReentrantLock, NestsOnTheOwningThreadAndFreesAfterTheLastGuard) {
  ReentrantLock<int> l{3};
  const u64 me = thread::current_id().as_u64();
  EXPECT_EQ(Access::owner(l).load(), 0u);
  // Wrapping the guards in Option lets each be released on its own, in any order, by assigning
  // None.
  Option<sync::ReentrantLockGuard<int>> a = Some(l.lock());
  Option<sync::ReentrantLockGuard<int>> b = Some(l.lock());
  Option<sync::ReentrantLockGuard<int>> c = l.try_lock();
  ASSERT_TRUE(c.is_some());
  EXPECT_EQ(Access::owner(l).load(), me);
  EXPECT_EQ(Access::lock_count(l), 3u);
  // Three guards, yet the inner word is still 1: nesting does not lock it again.
  EXPECT_EQ(Access::word(Access::inner(l)).load(), 1u);
  EXPECT_EQ(**a + **b + **c, 9);
  // Released out of order: the lock is free only after the last.
  a = None;
  c = None;
  EXPECT_EQ(Access::lock_count(l), 1u);
  EXPECT_EQ(Access::owner(l).load(), me);
  // Starts as true so that the false below can only come from the other thread's attempt.
  bool other_got_it = true;
  std::thread([&] { other_got_it = l.try_lock().is_some(); }).join();
  EXPECT_FALSE(other_got_it);
  b = None;
  EXPECT_EQ(Access::owner(l).load(), 0u);
  EXPECT_EQ(Access::lock_count(l), 0u);
  EXPECT_EQ(Access::word(Access::inner(l)).load(), 0u);
  std::thread([&] { other_got_it = l.try_lock().is_some(); }).join();
  EXPECT_TRUE(other_got_it);
}

TEST(ReentrantLock, CountAtItsLimitRefusesTryLockAndPanicsOnLock) {
  ReentrantLock<int> l{0};
  auto g = l.lock();
  Access::lock_count(l) = std::numeric_limits<u32>::max();
  // At the limit try_lock() reports failure without a panic, even though this thread owns the
  // lock.
  EXPECT_TRUE(l.try_lock().is_none());
  EXPECT_EQ(Access::lock_count(l), std::numeric_limits<u32>::max());
  EXPECT_DEATH((void)l.lock(), "lock count overflow in reentrant mutex");
  // Back to the one guard that exists, so that its release frees the lock.
  Access::lock_count(l) = 1;
}

TEST(ReentrantLock, OtherThreadsWaitForTheOwner) {
  ReentrantLock<int> l{0};
  std::atomic<bool> got{false};
  auto outer = l.lock();
  auto inner = l.lock();
  std::thread t([&] {
    auto g = l.lock();
    got = true;
  });
  // The word goes from 1 to 2 once `t` has to wait, which shows that it reached the lock before
  // any guard is dropped.
  ASSERT_TRUE(eventually([&] { return Access::word(Access::inner(l)).load() == 2; }));
  {
    auto drop_inner = std::move(inner);
  }
  // Dropping one of two guards lowers the count from 2 to 1, so `t` must still be waiting.
  EXPECT_FALSE(got);
  {
    auto drop_outer = std::move(outer);
  }
  t.join();
  EXPECT_TRUE(got);
}

TEST(ReentrantLock, ExcludesAcrossThreadsWhileNesting) {
  constexpr int THREADS = 8;
  constexpr int ITERATIONS = 5000;
  struct Counter {
    mutable long value = 0;  // guards give const access; the lock serialises
  };
  ReentrantLock<Counter> l;
  sync_test::within_seconds(120, [&] {
    std::vector<std::thread> threads;
    for (int i = 0; i < THREADS; ++i)
      threads.emplace_back([&] {
        for (int j = 0; j < ITERATIONS; ++j) {
          auto outer = l.lock();
          auto nested = l.lock();
          // The increment is not atomic, so two threads inside at once could lose updates and miss
          // the total of 8 * 5000 = 40000.
          ++nested->value;
        }
      });
    for (auto& t : threads) t.join();
  });
  EXPECT_EQ(l.get_mut().value, long{THREADS} * ITERATIONS);
}

TEST(ReentrantLock, ThreadGetsItsIdFromTheLockBeforeAnyHandle) {
  ReentrantLock<int> l{0};
  std::thread([&] {
    // This must come before anything that asks for the id: a thread started by std::thread has
    // none until the lock needs an owner to record.
    EXPECT_TRUE(thread::id::get().is_none());
    auto g = l.lock();
    Option<thread::ThreadId> id = thread::id::get();
    ASSERT_TRUE(id.is_some());
    EXPECT_EQ(Access::owner(l).load(), id->as_u64());
    EXPECT_EQ(thread::current_id(), *id);  // later users see the same id
  }).join();
}

constinit ReentrantLock<int> STATIC_REENTRANT{1};
static_assert(std::is_trivially_destructible_v<ReentrantLock<int>>);

TEST(ReentrantLock, ConstantInitialisedStatic) { EXPECT_EQ(*STATIC_REENTRANT.lock(), 1); }

}  // namespace
