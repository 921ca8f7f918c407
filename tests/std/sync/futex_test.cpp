#include <errno.h>
#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <limits>
#include <thread>

#include "tests/std/sync/test_access.hpp"
#include "vorx/std/sys/pal/unix/syscall_fault.hpp"
#include "vorx/std/sys/sync/futex.hpp"
#include "vorx/std/time/instant.hpp"

namespace {
using namespace vorx;
using namespace vorx::sys::sync::futex;
using sync_test::eventually;
using sync_test::is_sleeping;

using core::time::Duration;
using time::Instant;

TEST(Futex, ChangedValueReturnsAtOnce) {
  Futex word{1};
  EXPECT_TRUE(futex_wait(word, 0));
  EXPECT_TRUE(futex_wait(word, 0, Some(Duration::ZERO)));
}

TEST(Futex, TimeoutThatRunsOutReturnsFalse) {
  Futex word{0};
  EXPECT_FALSE(futex_wait(word, 0, Some(Duration::ZERO)));
  const Instant start = Instant::now();
  EXPECT_FALSE(futex_wait(word, 0, Some(Duration::from_millis(20))));
  EXPECT_GE(start.elapsed(), Duration::from_millis(20));
}

TEST(Futex, DeadlineThatOverflowsMeansNoDeadline) {
  // Timeouts whose deadline cannot be represented: the waits neither fail
  // nor time out, they sleep until woken.
  struct Case {
    int line;
    Duration timeout;
  };
  const Case cases[] = {
      {__LINE__, Duration::MAX},
      {__LINE__, Duration::from_secs(u64(std::numeric_limits<i64>::max()))},
      {__LINE__, Duration(u64(std::numeric_limits<i64>::max()) - u64(Instant::now().as_timespec().tv_sec()),
                          999999999)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Futex word{0};
    std::atomic<pid_t> tid{0};
    std::atomic<int> result{-1};
    std::thread sleeper([&] {
      tid = sync_test::gettid_now();
      result = futex_wait(word, 0, Some(c.timeout));
    });
    ASSERT_TRUE(eventually([&] { return tid != 0 && is_sleeping(tid); }));
    timespec pause{0, 5000000};
    nanosleep(&pause, nullptr);
    EXPECT_EQ(result.load(), -1);
    word.store(1);
    futex_wake(word);
    sleeper.join();
    EXPECT_EQ(result.load(), 1);
  }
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
  constexpr int SLEEPERS = 4;
  Futex word{0};
  std::atomic<int> asleep{0}, done{0};
  pid_t tids[SLEEPERS] = {};
  std::thread threads[SLEEPERS];
  for (int i = 0; i < SLEEPERS; ++i)
    threads[i] = std::thread([&, i] {
      tids[i] = sync_test::gettid_now();
      ++asleep;
      while (word.load() == 0) futex_wait(word, 0);
      ++done;
    });
  ASSERT_TRUE(eventually([&] {
    if (asleep != SLEEPERS) return false;
    for (pid_t t : tids)
      if (!is_sleeping(t)) return false;
    return true;
  }));
  word.store(1);
  futex_wake_all(word);
  for (auto& t : threads) t.join();
  EXPECT_EQ(done.load(), SLEEPERS);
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

TEST(Futex, InterruptedTimedWaitKeepsItsDeadline) {
  struct sigaction sa {};
  sa.sa_handler = ignore_signal;
  sigaction(SIGUSR1, &sa, nullptr);
  Futex word{0};
  std::atomic<bool> done{false};
  std::atomic<int> result{-1};
  Instant start = Instant::now();
  std::thread sleeper([&] {
    result = futex_wait(word, 0, Some(Duration::from_millis(150)));
    done = true;
  });
  pthread_t handle = sleeper.native_handle();
  while (!done) {
    pthread_kill(handle, SIGUSR1);
    timespec pause{0, 10000000};
    nanosleep(&pause, nullptr);
  }
  sleeper.join();
  EXPECT_EQ(result.load(), 0);  // timed out, not reported as a wake-up
  EXPECT_GE(start.elapsed(), Duration::from_millis(150));
  signal(SIGUSR1, SIG_DFL);
}

}  // namespace

namespace {

namespace fault = vorx::sys::pal::unix::fault;

// What a wait makes of each failure the kernel can report: an interruption
// is resumed against the same deadline, a timeout is the only false.
TEST(FutexFault, EachFailureOfTheWaitMeansWhatTheKernelMeant) {
  struct Case {
    int line;
    int code;
    u32 times;
    Option<Duration> timeout;
    bool expected;
    u32 injected;
  };
  const Case cases[] = {
      // Interrupted three times, then the real 1 ms wait runs out.
      {__LINE__, EINTR, 3, Some(Duration::from_millis(1)), false, 3},
      {__LINE__, ETIMEDOUT, 1, Some(Duration::from_secs(60)), false, 1},
      // The word changed before the kernel looked: the caller re-checks.
      {__LINE__, EAGAIN, 1, core::None, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    fault::ScopedFault f("futex_wait", c.code, c.times);
    Futex word{0};
    EXPECT_EQ(futex_wait(word, 0, c.timeout), c.expected);
    EXPECT_EQ(fault::injected_count("futex_wait"), c.injected);
  }
}

TEST(FutexFault, AWaitOnAWordThatMovedOnMakesNoCall) {
  fault::ScopedFault f("futex_wait", EINTR);
  Futex word{1};
  EXPECT_TRUE(futex_wait(word, 0));
  EXPECT_EQ(fault::injected_count("futex_wait"), 0u);
}

TEST(FutexFault, AFailedWakeWokeNobody) {
  fault::ScopedFault f("futex_wake", EFAULT, 1);
  Futex word{0};
  EXPECT_FALSE(futex_wake(word));
  EXPECT_EQ(fault::injected_count("futex_wake"), 1u);
}

}  // namespace
