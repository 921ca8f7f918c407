#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <limits>
#include <thread>

#include "tests/std/sync/test_access.hpp"
#include "vorx/std/sys/sync/futex/futex.hpp"

namespace {
using namespace vorx;
using namespace vorx::sys::sync::futex;
using sync_test::eventually;
using sync_test::is_sleeping;

timespec after_ms(long ms) {
  timespec d;
  EXPECT_TRUE(monotonic_deadline_after(u64(ms / 1000), u32((ms % 1000) * 1000000), d));
  return d;
}

TEST(Futex, ChangedValueReturnsAtOnce) {
  Futex word{1};
  EXPECT_TRUE(futex_wait(word, 0));
  timespec past = after_ms(0);
  EXPECT_TRUE(futex_wait_until(word, 0, &past));
}

TEST(Futex, DeadlineThatPassesReturnsFalse) {
  Futex word{0};
  timespec soon = after_ms(20);
  EXPECT_FALSE(futex_wait_until(word, 0, &soon));
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  EXPECT_TRUE(now.tv_sec > soon.tv_sec || (now.tv_sec == soon.tv_sec && now.tv_nsec >= soon.tv_nsec));
}

TEST(Futex, WakeReportsWhetherSomebodySlept) {
  Futex word{0};
  EXPECT_FALSE(futex_wake(word));
  std::atomic<pid_t> tid{0};
  std::atomic<bool> woken{false};
  std::thread sleeper([&] {
    tid = sync_test::gettid_now();
    woken = futex_wait(word, 0);
  });
  ASSERT_TRUE(eventually([&] { return tid != 0 && is_sleeping(tid); }));
  // A wake without a change can be taken for spurious by a caller; the
  // wrapper itself reports a wake-up as true.
  EXPECT_TRUE(eventually([&] { return futex_wake(word); }));
  sleeper.join();
  EXPECT_TRUE(woken);
}

TEST(Futex, WakeAllWakesEverySleeper) {
  constexpr int kSleepers = 4;
  Futex word{0};
  std::atomic<int> asleep{0}, done{0};
  pid_t tids[kSleepers] = {};
  std::thread threads[kSleepers];
  for (int i = 0; i < kSleepers; ++i)
    threads[i] = std::thread([&, i] {
      tids[i] = sync_test::gettid_now();
      ++asleep;
      while (word.load() == 0) futex_wait(word, 0);
      ++done;
    });
  ASSERT_TRUE(eventually([&] {
    if (asleep != kSleepers) return false;
    for (pid_t t : tids)
      if (!is_sleeping(t)) return false;
    return true;
  }));
  word.store(1);
  futex_wake_all(word);
  for (auto& t : threads) t.join();
  EXPECT_EQ(done.load(), kSleepers);
}

TEST(Futex, DeadlineArithmeticCarriesAndRefusesOverflow) {
  timespec now, d;
  clock_gettime(CLOCK_MONOTONIC, &now);
  ASSERT_TRUE(monotonic_deadline_after(1, 999999999, d));
  EXPECT_GE(d.tv_nsec, 0);
  EXPECT_LE(d.tv_nsec, 999999999);
  EXPECT_GE(d.tv_sec, now.tv_sec + 2);  // the nanoseconds carried a second
  EXPECT_LE(d.tv_sec, now.tv_sec + 3);
  struct Case {
    int line;
    u64 secs;
    u32 nanos;
  };
  const Case overflowing[] = {
      {__LINE__, std::numeric_limits<u64>::max(), 0},
      {__LINE__, u64(std::numeric_limits<i64>::max()) + 1, 0},
      {__LINE__, u64(std::numeric_limits<i64>::max()), 0},
      {__LINE__, u64(std::numeric_limits<i64>::max() - now.tv_sec), 999999999},
  };
  for (const Case& c : overflowing) {
    SCOPED_TRACE(c.line);
    EXPECT_FALSE(monotonic_deadline_after(c.secs, c.nanos, d));
  }
}

// A signal interrupts the wait; the wrapper resumes it instead of returning.
void ignore_signal(int) {}

TEST(Futex, InterruptedWaitIsResumed) {
  struct sigaction sa {};
  sa.sa_handler = ignore_signal;
  sigaction(SIGUSR1, &sa, nullptr);  // no SA_RESTART: the wait sees EINTR
  Futex word{0};
  std::atomic<pid_t> tid{0};
  std::atomic<bool> returned{false};
  pthread_t handle;
  std::thread sleeper([&] {
    tid = sync_test::gettid_now();
    futex_wait(word, 0);
    returned = true;
  });
  handle = sleeper.native_handle();
  ASSERT_TRUE(eventually([&] { return tid != 0 && is_sleeping(tid); }));
  pthread_kill(handle, SIGUSR1);
  ASSERT_TRUE(eventually([&] { return is_sleeping(tid); }));
  timespec pause{0, 20000000};
  nanosleep(&pause, nullptr);
  EXPECT_FALSE(returned);  // still waiting after the signal
  word.store(1);
  futex_wake(word);
  sleeper.join();
  EXPECT_TRUE(returned);
  signal(SIGUSR1, SIG_DFL);
}

}  // namespace
