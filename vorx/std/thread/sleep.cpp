/*
 * Blocks the calling thread through clock_nanosleep, by duration or by deadline. The first carries
 * its remainder from call to call; the second repeats one absolute request, so interruptions add
 * no drift. Both retry on EINTR and panic on other errors.
 */
#include "vorx/std/thread/sleep.hpp"

#include <errno.h>
#include <sched.h>
#include <time.h>

#include <limits>

#include "vorx/core/panicking/panicking.hpp"
#include "vorx/std/sys/pal/unix/cvt.hpp"

namespace vorx::thread {

namespace {

using core::time::Duration;

// clock_nanosleep on the monotonic clock: 0, or the error number it returned.
int nanosleep_call(int flags, const timespec* request, timespec* remain) {
  // clock_nanosleep returns its error number and leaves errno alone.
  core::io::Result<void> r = sys::pal::unix::cvt_nz(
      "clock_nanosleep", [&] { return ::clock_nanosleep(CLOCK_MONOTONIC, flags, request, remain); });
  return r.is_ok() ? 0 : *r.error().raw_os_error();
}

// The most seconds one request carries.
constexpr u64 MAX_REQUEST_SECS = static_cast<u64>(std::numeric_limits<time_t>::max());

}  // namespace

void sleep(Duration duration) {
  u64 secs = duration.as_secs();
  long nsecs = static_cast<long>(duration.subsec_nanos());
  while (secs > 0 || nsecs > 0) {
    // With a 64-bit time_t, the largest u64 count takes three requests: 2^63-1 seconds twice, then
    // 1.
    const u64 now = secs < MAX_REQUEST_SECS ? secs : MAX_REQUEST_SECS;
    timespec request{static_cast<time_t>(now), nsecs};
    // What is left if the call is interrupted; the kernel overwrites it.
    timespec remain = request;
    // Subtracted before the call so an interruption can add back what remains: 5 s interrupted
    // after 2 gives 0, then 3.
    secs -= now;
    const int r = nanosleep_call(0, &request, &remain);
    if (r == 0) {
      // The first completed request used up the nanoseconds; later ones carry whole seconds.
      nsecs = 0;
    } else if (r == EINTR) {
      secs += static_cast<u64>(remain.tv_sec);
      nsecs = remain.tv_nsec;
    } else {
      core::panicking::panic("assertion failed: ret == 0 || ret == EINTR", core::panicking::Location::caller());
    }
  }
}

// 1500 ms becomes 1 s and 500000000 ns.
void sleep_ms(u32 ms) { sleep(Duration(ms / 1000, (ms % 1000) * 1000000)); }

void sleep_until(time::Instant deadline) {
  const sys::time::Timespec& at = deadline.as_timespec();
  // The kernel rejects negative seconds with EINVAL, which would panic below.
  if (at.tv_sec() < 0) return;
  const timespec request{static_cast<time_t>(at.tv_sec()), static_cast<long>(at.tv_nsec())};
  for (;;) {
    const int r = nanosleep_call(TIMER_ABSTIME, &request, nullptr);
    if (r == 0) return;
    if (r != EINTR)
      core::panicking::panic(
          "timespec is in range,\n                         clockid is valid and kernel should support it",
          core::panicking::Location::caller());
  }
}

void yield_now() { (void)sys::pal::unix::cvt("sched_yield", [] { return ::sched_yield(); }); }

}  // namespace vorx::thread
