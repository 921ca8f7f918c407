// Sleeping: zero durations, interrupted sleeps, deadlines, and the calls made.
#include <gtest/gtest.h>

#include <errno.h>

#include "tests/std/thread/support.hpp"
#include "vorx/std/sys/pal/unix/syscall_fault.hpp"
#include "vorx/std/thread/sleep.hpp"
#include "vorx/std/time/instant.hpp"

namespace {
using namespace vorx;
using core::time::Duration;
using sys::pal::unix::fault::injected_count;
using sys::pal::unix::fault::ScopedFault;
using thread_test::panic_message;
using time::Instant;

class Sleep : public thread_test::QuietPanics {};

TEST_F(Sleep, ZeroDurationMakesNoCall) {
  // The fault stays armed, so a single call would be counted and would fail.
  ScopedFault f("clock_nanosleep", EINVAL);
  thread::sleep(Duration::ZERO);
  thread::sleep_ms(0);
  EXPECT_EQ(injected_count("clock_nanosleep"), 0u);
}

TEST_F(Sleep, InterruptedSleepContinuesWithTheTimeLeft) {
  // Two calls are interrupted and the third really sleeps. The elapsed time shows that an
  // interruption does not cut the sleep short.
  ScopedFault f("clock_nanosleep", EINTR, 2);
  const Instant start = Instant::now();
  thread::sleep(Duration::from_millis(15));
  EXPECT_EQ(injected_count("clock_nanosleep"), 2u);
  EXPECT_GE(start.elapsed(), Duration::from_millis(15));
  // Both faults are used up, so this is an uninterrupted sleep.
  const Instant again = Instant::now();
  thread::sleep_ms(12);
  EXPECT_GE(again.elapsed(), Duration::from_millis(12));
}

TEST_F(Sleep, OtherFailuresAreBrokenInvariants) {
  ScopedFault f("clock_nanosleep", EINVAL);
  // One nanosecond is enough to get past the zero check and make the call.
  EXPECT_EQ(panic_message([] { thread::sleep(Duration::from_nanos(1)); }),
            "assertion failed: ret == 0 || ret == EINTR");
  // A deadline that has already been reached still leads to a call, and its failure has a message
  // of its own.
  EXPECT_EQ(panic_message([] { thread::sleep_until(Instant::now()); }),
            "timespec is in range,\n                         clockid is valid and kernel should support it");
}

TEST_F(Sleep, UntilADeadline) {
  const Instant deadline = Instant::now() + Duration::from_millis(15);
  thread::sleep_until(deadline);
  EXPECT_GE(Instant::now(), deadline);
  {
    // A past deadline: interrupted twice, then the one real call returns.
    ScopedFault f("clock_nanosleep", EINTR, 2);
    // A retry after EINTR happens even when the deadline is long past.
    thread::sleep_until(deadline);
    EXPECT_EQ(injected_count("clock_nanosleep"), 2u);
  }
  // Negative seconds: no call at all.
  ScopedFault f("clock_nanosleep", EINVAL);
  // With the fault armed, a call would panic; a deadline with negative seconds has to return
  // before making one.
  thread::sleep_until(Instant::from_timespec(sys::time::Timespec(-1, 0)));
  EXPECT_EQ(injected_count("clock_nanosleep"), 0u);
}

TEST_F(Sleep, YieldNowReturns) {
  ScopedFault f("sched_yield", EPERM, 1);
  thread::yield_now();  // its result is ignored
  // The count shows that the call was made, since a failed yield looks the same to the caller as a
  // good one.
  EXPECT_EQ(injected_count("sched_yield"), 1u);
}

}  // namespace
