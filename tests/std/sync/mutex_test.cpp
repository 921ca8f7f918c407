#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/std/sync/test_access.hpp"
#include "vorx/std/sync/nonpoison/mutex.hpp"
#include "vorx/std/sys/sync/futex_mutex.hpp"

namespace {
using namespace vorx;
using sync_test::Access;
using sync_test::eventually;
using SysMutex = sys::sync::mutex::futex::Mutex;

TEST(FutexMutex, WordFollowsUncontendedLockAndUnlock) {
  SysMutex m;
  EXPECT_EQ(Access::word(m).load(), 0u);
  m.lock();
  EXPECT_EQ(Access::word(m).load(), 1u);
  EXPECT_FALSE(m.try_lock());
  EXPECT_EQ(Access::word(m).load(), 1u);
  m.unlock();
  EXPECT_EQ(Access::word(m).load(), 0u);
  EXPECT_TRUE(m.try_lock());
  m.unlock();
}

TEST(FutexMutex, ContendedLockFindsFreeWordAfterSpin) {
  // Free when the slow path looks: it takes the lock without marking it.
  SysMutex m;
  m.lock_contended();
  EXPECT_EQ(Access::word(m).load(), 1u);
  m.unlock();
}

TEST(FutexMutex, SleeperMarksWordAndKeepsItContendedAfterWaking) {
  SysMutex m;
  m.lock();
  std::atomic<pid_t> tid{0};
  std::atomic<bool> got{false};
  std::atomic<bool> release{false};
  std::thread t([&] {
    tid = sync_test::gettid_now();
    m.lock();
    got = true;
    // Nobody else waits now, yet the word stays 2: this thread slept.
    while (!release) std::this_thread::yield();
    m.unlock();
  });
  ASSERT_TRUE(eventually([&] {
    return Access::word(m).load() == 2 && tid != 0 && sync_test::is_sleeping(tid);
  }));
  EXPECT_FALSE(got);
  m.unlock();
  ASSERT_TRUE(eventually([&] { return got.load(); }));
  EXPECT_EQ(Access::word(m).load(), 2u);
  release = true;
  t.join();
  EXPECT_EQ(Access::word(m).load(), 0u);
}

TEST(FutexMutex, ExcludesAcrossManyThreads) {
  // A plain counter and a pair that must stay equal: a broken exclusion shows
  // as a lost increment or a torn pair; a lost wake-up as a hang.
  constexpr int THREADS = 8;
  constexpr int ITERATIONS = 20000;
  SysMutex m;
  long counter = 0;
  long a = 0, b = 0;
  std::atomic<int> torn{0};
  sync_test::within_seconds(120, [&] {
    std::vector<std::thread> threads;
    for (int i = 0; i < THREADS; ++i)
      threads.emplace_back([&] {
        for (int j = 0; j < ITERATIONS; ++j) {
          m.lock();
          ++counter;
          if (a != b) ++torn;
          ++a;
          ++b;
          m.unlock();
        }
      });
    for (auto& t : threads) t.join();
  });
  EXPECT_EQ(counter, long{THREADS} * ITERATIONS);
  EXPECT_EQ(torn.load(), 0);
  EXPECT_EQ(Access::word(m).load(), 0u);
}

TEST(NonpoisonMutex, GuardGivesAccessAndReleasesOnce) {
  sync::nonpoison::Mutex<int> m{5};
  {
    auto g = m.lock();
    EXPECT_EQ(*g, 5);
    *g = 6;
    EXPECT_TRUE(m.try_lock().is_err());
    auto moved = std::move(g);  // the moved-from guard must not unlock
    EXPECT_TRUE(m.try_lock().is_err());
    EXPECT_EQ(*moved, 6);
  }
  auto again = m.try_lock();
  ASSERT_TRUE(again.is_ok());
  EXPECT_EQ(**again, 6);
}

TEST(NonpoisonMutex, StressCountsExactly) {
  constexpr int THREADS = 8;
  constexpr int ITERATIONS = 20000;
  sync::nonpoison::Mutex<long> m{0};
  sync_test::within_seconds(120, [&] {
    std::vector<std::thread> threads;
    for (int i = 0; i < THREADS; ++i)
      threads.emplace_back([&] {
        for (int j = 0; j < ITERATIONS; ++j) *m.lock() += 1;
      });
    for (auto& t : threads) t.join();
  });
  EXPECT_EQ(std::move(m).into_inner(), long{THREADS} * ITERATIONS);
}

// Constant initialisation: usable as a static without a constructor call, and
// nothing to destroy.
constinit sync::nonpoison::Mutex<int> STATIC_MUTEX{7};
static_assert(std::is_trivially_destructible_v<sync::nonpoison::Mutex<int>>);
static_assert(sizeof(SysMutex) == 4);

TEST(NonpoisonMutex, ConstantInitialisedStatic) {
  EXPECT_EQ(*STATIC_MUTEX.lock(), 7);
}

}  // namespace
