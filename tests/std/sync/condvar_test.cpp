/*
 * Checks the plain and the poisoning condition variable, from the futex counter underneath up to
 * many threads at once. A notify changes the counter, and a waiter that read the old value does
 * not go to sleep on it. Tests with a waiter first make sure that it has started, then change the
 * data under the mutex and only then notify. The long contests run under a time limit, because a
 * lost wake-up shows up as a hang. The timeout tests check who reports a timeout and that the
 * mutex is held again afterwards.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/std/sync/test_access.hpp"
#include "vorx/std/sync/nonpoison/condvar.hpp"
#include "vorx/std/sync/nonpoison/mutex.hpp"
#include "vorx/std/sync/poison/condvar.hpp"
#include "vorx/std/sync/poison/mutex.hpp"
#include "vorx/std/sync/sync.hpp"
#include "vorx/std/time/instant.hpp"

namespace {
using namespace vorx;
using sync_test::Access;
using sync_test::eventually;

TEST(Condvar, EveryNotifyAdvancesTheCounter) {
  sync::nonpoison::Condvar cv;
  auto& word = Access::word(Access::inner(cv));
  EXPECT_EQ(word.load(), 0u);
  cv.notify_one();
  cv.notify_all();
  // Both calls count although nobody waits.
  EXPECT_EQ(word.load(), 2u);
  // The counter wraps instead of overflowing.
  word.store(0xFFFFFFFF);
  cv.notify_one();
  EXPECT_EQ(word.load(), 0u);
}

TEST(Condvar, WaitReleasesTheMutexWhileAsleep) {
  sync::nonpoison::Mutex<int> m{0};
  sync::nonpoison::Condvar cv;
  std::atomic<pid_t> tid{0};
  std::thread waiter([&] {
    auto g = m.lock();
    tid = sync_test::gettid_now();
    cv.wait_while(g, [](int& v) { return v == 0; });
    *g += 10;
  });
  // The tid is stored with the mutex held and nobody else wants the mutex, so a sleeping waiter
  // can only be asleep inside the wait.
  ASSERT_TRUE(eventually([&] { return tid != 0 && sync_test::is_sleeping(tid); }));
  {
    // With lock() a mutex that was not released would hang the test; try_lock() turns that into a
    // failure.
    auto g = m.try_lock();  // free: the waiter released it to sleep
    ASSERT_TRUE(g.is_ok());
    **g = 1;
  }
  cv.notify_one();
  waiter.join();
  // The main thread stores 1 and the waiter, holding the mutex again, adds 10.
  EXPECT_EQ(*m.lock(), 11);
}

TEST(Condvar, NotifyBetweenCounterReadAndSleepIsNotLost) {
  // The waiter reads the counter under the mutex; a notify issued before it
  // sleeps changes the counter, so the sleep returns at once.
  sys::sync::mutex::futex::Mutex m;
  sys::sync::condvar::futex::Condvar cv;
  auto& word = Access::word(cv);
  m.lock();
  const u32 seen = word.load();
  cv.notify_one();
  // No timeout is given. With seen at 0 and the word at 1 the call returns; an unchanged word
  // would leave the thread asleep with nobody to wake it.
  EXPECT_TRUE(sys::sync::futex::futex_wait(word, seen));
  m.unlock();
}

TEST(Condvar, PingPongManyRounds) {
  // Two threads hand a token back and forth; a lost wake-up hangs.
  constexpr int ROUNDS = 20000;
  sync::nonpoison::Mutex<int> turn{0};
  sync::nonpoison::Condvar cv;
  auto player = [&](int me) {
    for (int i = 0; i < ROUNDS; ++i) {
      auto g = turn.lock();
      cv.wait_while(g, [me](int& t) { return t != me; });
      *g = 1 - me;
      // One wake-up is enough, since only the other player can be waiting.
      cv.notify_one();
    }
  };
  sync_test::within_seconds(120, [&] {
    std::thread a(player, 0), b(player, 1);
    a.join();
    b.join();
  });
  // Player 0 opens and player 1 makes the last move, which stores 1 - 1 = 0.
  EXPECT_EQ(*turn.lock(), 0);
}

TEST(Condvar, ProducersAndConsumersCountExactly) {
  constexpr int PRODUCERS = 4, CONSUMERS = 4, ITEMS = 5000;
  struct Queue {
    long pending = 0;
    long produced = 0;
    long consumed = 0;
    bool done = false;
  };
  sync::nonpoison::Mutex<Queue> q;
  sync::nonpoison::Condvar not_empty;
  sync_test::within_seconds(120, [&] {
    std::vector<std::thread> threads;
    for (int i = 0; i < CONSUMERS; ++i)
      threads.emplace_back([&] {
        for (;;) {
          auto g = q.lock();
          not_empty.wait_while(g, [](Queue& s) { return s.pending == 0 && !s.done; });
          // After the wait an empty queue can only mean done, so items still pending are used up
          // before a consumer leaves.
          if (g->pending == 0) return;
          --g->pending;
          ++g->consumed;
        }
      });
    std::vector<std::thread> producers;
    for (int i = 0; i < PRODUCERS; ++i)
      producers.emplace_back([&] {
        for (int j = 0; j < ITEMS; ++j) {
          {
            auto g = q.lock();
            ++g->pending;
            ++g->produced;
          }
          // The guard's block has ended, so the woken consumer does not run into a mutex held
          // here. One item needs one consumer.
          not_empty.notify_one();
        }
      });
    for (auto& t : producers) t.join();
    // Set after the last producer has finished, and under the mutex, so that no consumer can test
    // the old flag and then sleep through the change.
    q.lock()->done = true;
    not_empty.notify_all();
    for (auto& t : threads) t.join();
  });
  auto g = q.lock();
  // 4 producers times 5000 items make 20000 in each total.
  EXPECT_EQ(g->produced, long{PRODUCERS} * ITEMS);
  EXPECT_EQ(g->consumed, long{PRODUCERS} * ITEMS);
  EXPECT_EQ(g->pending, 0);
}

TEST(Condvar, NotifyAllWakesEverySleeper) {
  constexpr int WAITERS = 6;
  sync::poison::Mutex<int> m{0};
  sync::poison::Condvar cv;
  std::atomic<int> asleep{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < WAITERS; ++i)
    threads.emplace_back([&] {
      auto g = std::move(m.lock().value());
      // Raised with the mutex held. Once it reads 6, the main thread's lock() succeeds only after
      // the last waiter has given the mutex up inside its wait.
      ++asleep;
      auto woke = cv.wait_while(std::move(g), [](int& go) { return go == 0; });
      ASSERT_TRUE(woke.is_ok());
      ++*woke.value();
    });
  ASSERT_TRUE(eventually([&] { return asleep == WAITERS; }));
  *m.lock().value() = 1;
  cv.notify_all();
  for (auto& t : threads) t.join();
  // The 1 that opens the gate plus one from each of the 6 waiters gives 7.
  EXPECT_EQ(*m.lock().value(), 1 + WAITERS);
}

using core::time::Duration;
using time::Instant;

TEST(CondvarTimeout, RunsOutWithoutANotifyAndRetakesTheMutex) {
  sync::nonpoison::Mutex<int> m{0};
  sync::nonpoison::Condvar cv;
  auto g = m.lock();
  const Instant start = Instant::now();
  sync::WaitTimeoutResult r = cv.wait_timeout(g, Duration::from_millis(30));
  EXPECT_TRUE(r.timed_out());
  EXPECT_GE(start.elapsed(), Duration::from_millis(30));
  bool free = true;
  // Another thread has to try, because this one still holds g and the question is whether the wait
  // took the mutex back.
  std::thread([&] { free = m.try_lock().is_ok(); }).join();
  EXPECT_FALSE(free);
}

TEST(CondvarTimeout, NotifyBeforeTheDeadlineIsNotATimeout) {
  // Cases: an ordinary timeout and one whose deadline cannot be represented,
  // which waits without a deadline.
  for (Duration timeout : {Duration::from_secs(30), Duration::MAX}) {
    sync::nonpoison::Mutex<bool> m{false};
    sync::nonpoison::Condvar cv;
    // Holds -1 until the wait returns, then 0 for a notify or 1 for a timeout.
    std::atomic<int> timed_out{-1};
    std::atomic<bool> waiting{false};
    std::thread waiter([&] {
      auto g = m.lock();
      // Set under the mutex, so the main thread can store true only once the waiter has let go of
      // it inside the wait.
      waiting = true;
      timed_out = cv.wait_timeout_while(g, timeout, [](bool& go) { return !go; }).timed_out();
    });
    ASSERT_TRUE(eventually([&] { return waiting.load(); }));
    *m.lock() = true;
    cv.notify_one();
    waiter.join();
    EXPECT_EQ(timed_out.load(), 0);
  }
}

TEST(CondvarTimeout, WhileFormTimesOutOnlyWithTheConditionStillTrue) {
  sync::nonpoison::Mutex<int> m{0};
  sync::nonpoison::Condvar cv;
  auto g = m.lock();
  const Instant start = Instant::now();
  EXPECT_TRUE(cv.wait_timeout_while(g, Duration::from_millis(20), [](int& v) { return v == 0; }).timed_out());
  EXPECT_GE(start.elapsed(), Duration::from_millis(20));
  *g = 1;
  // The condition is already false, so even a timeout of zero does not count as one.
  EXPECT_FALSE(cv.wait_timeout_while(g, Duration::ZERO, [](int& v) { return v == 0; }).timed_out());
}

TEST(CondvarTimeout, PoisoningFormsCarryTheGuardAndTheFlag) {
  sync::Mutex<int> m{0};
  sync::Condvar cv;
  auto r = cv.wait_timeout(std::move(m.lock().value()), Duration::from_millis(5));
  ASSERT_TRUE(r.is_ok());
  EXPECT_TRUE(r->second.timed_out());
  *r->first = 3;
  // The guard went into the first wait and came back as r->first. The value is 3 by now, so the
  // condition is false and the five seconds are not used.
  auto w = cv.wait_timeout_while(std::move(r->first), Duration::from_secs(5), [](int& v) { return v != 3; });
  ASSERT_TRUE(w.is_ok());
  EXPECT_FALSE(w->second.timed_out());
  EXPECT_EQ(*w->first, 3);
}

// constinit makes the compiler reject a constructor that would need to run at start-up.
constinit sync::poison::Condvar STATIC_CONDVAR;
static_assert(std::is_trivially_destructible_v<sync::poison::Condvar>);
// Four bytes leave room for the 32-bit counter and nothing else.
static_assert(sizeof(sync::poison::Condvar) == 4 && sizeof(sync::nonpoison::Condvar) == 4);

}  // namespace
