// Long stress runs of the locks (label `long`: `make test-long`). Each run
// is checked for exact counts and bounded by a watchdog.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/std/sync/test_access.hpp"
#include "vorx/std/sync/barrier.hpp"
#include "vorx/std/sync/nonpoison/condvar.hpp"
#include "vorx/std/sync/nonpoison/mutex.hpp"
#include "vorx/std/sync/once_lock.hpp"
#include "vorx/std/sys/sync/futex_mutex.hpp"
#include "vorx/std/sys/sync/futex_rwlock.hpp"

namespace {
using namespace vorx;
using sync_test::Access;
using sync_test::within_seconds;

// The ring test takes turns modulo this value and the barrier is built for exactly this many
// waiters, so both follow a change of it.
constexpr int THREADS = 16;

TEST(LongStress, MutexUnderHeavyContention) {
  constexpr int ITERATIONS = 500000;
  sys::sync::mutex::futex::Mutex m;
  // A plain long on purpose: only the lock keeps increments from being lost, so an exclusion
  // failure shows as a total below 16 * 500000 = 8000000.
  long counter = 0;
  within_seconds(600, [&] {
    std::vector<std::thread> threads;
    for (int i = 0; i < THREADS; ++i)
      threads.emplace_back([&] {
        for (int j = 0; j < ITERATIONS; ++j) {
          m.lock();
          ++counter;
          m.unlock();
        }
      });
    for (auto& t : threads) t.join();
  });
  EXPECT_EQ(counter, long{THREADS} * ITERATIONS);
  EXPECT_EQ(Access::word(m).load(), 0u);
}

TEST(LongStress, RwLockWithFrequentWriters) {
  constexpr int ITERATIONS = 300000;
  sys::sync::rwlock::futex::RwLock l;
  long a = 0, b = 0;
  std::atomic<long> torn{0}, writes{0};
  within_seconds(600, [&] {
    std::vector<std::thread> threads;
    for (int i = 0; i < THREADS; ++i)
      threads.emplace_back([&, i] {
        for (int j = 0; j < ITERATIONS; ++j) {
          // The thread index staggers the writes: thread 0 writes at j = 0, 8, 16 and thread 1 at
          // j = 7, 15, 23. Each thread writes 300000 / 8 = 37500 times.
          if ((i + j) % 8 == 0) {
            l.write();
            ++a;
            ++b;
            l.write_unlock();
            // Counted after the unlock, where writers may overlap, so this counter has to be
            // atomic while a and b need only the write lock.
            ++writes;
          } else {
            l.read();
            // A reader let in between the two increments of a writer would see a one ahead of b.
            if (a != b) ++torn;
            l.read_unlock();
          }
        }
      });
    for (auto& t : threads) t.join();
  });
  EXPECT_EQ(torn.load(), 0);
  EXPECT_EQ(a, writes.load());
  EXPECT_EQ(b, writes.load());
  EXPECT_EQ(Access::state(l).load(), 0u);
}

TEST(LongStress, CondvarRing) {
  // A token travels round a ring of threads; every hand-over is a notify_all
  // that exactly one waiter may act on.
  constexpr int LAPS = 4000;
  sync::nonpoison::Mutex<int> token{0};
  sync::nonpoison::Condvar cv;
  within_seconds(600, [&] {
    std::vector<std::thread> threads;
    for (int i = 0; i < THREADS; ++i)
      threads.emplace_back([&, i] {
        for (int lap = 0; lap < LAPS; ++lap) {
          auto g = token.lock();
          // Sleeps while the predicate holds. With the token at 35 only thread 3 gets through, and
          // it leaves 36 for thread 4.
          cv.wait_while(g, [i](int& t) { return t % THREADS != i; });
          *g += 1;
          // Waking a single waiter could pick a thread whose turn it is not; it would sleep again
          // and the ring would stall.
          cv.notify_all();
        }
      });
    for (auto& t : threads) t.join();
  });
  EXPECT_EQ(*token.lock(), THREADS * LAPS);
}

TEST(LongStress, BarrierRounds) {
  constexpr int ROUNDS = 20000;
  sync::Barrier barrier(THREADS);
  std::atomic<int> leaders{0};
  within_seconds(600, [&] {
    std::vector<std::thread> threads;
    for (int i = 0; i < THREADS; ++i)
      threads.emplace_back([&] {
        // Each round needs all 16 threads to arrive and names one leader, so the leaders add up to
        // the rounds.
        for (int r = 0; r < ROUNDS; ++r)
          if (barrier.wait().is_leader()) ++leaders;
      });
    for (auto& t : threads) t.join();
  });
  EXPECT_EQ(leaders.load(), ROUNDS);
}

TEST(LongStress, OnceLockRaces) {
  constexpr int CELLS = 20000;
  within_seconds(600, [&] {
    for (int c = 0; c < CELLS; ++c) {
      sync::OnceLock<int> cell;
      std::atomic<int> runs{0};
      // Both threads race on a fresh cell. A second run of the initialiser would raise runs to 2.
      std::thread t1([&] { cell.get_or_init([&] { return ++runs; }); });
      std::thread t2([&] { cell.get_or_init([&] { return ++runs; }); });
      t1.join();
      t2.join();
      // Checked after both joins, since a failed assertion returns from the lambda and destroying
      // a joinable std::thread would terminate the process.
      ASSERT_EQ(runs.load(), 1);
      ASSERT_EQ(*cell.get(), 1);
    }
  });
}

}  // namespace
