/*
 * Sleeps and yields through clock_nanosleep and sched_yield, converting the library's Timespec to
 * the system's on the way in and, for a relative sleep, back again on failure.
 */
#include "vorx/std/sys/thread/sleep.hpp"

#include <sched.h>
#include <time.h>

#include <limits>

#include "vorx/std/sys/pal/unix/cvt.hpp"

namespace vorx::sys::thread {

static_assert(std::numeric_limits<time_t>::max() == INT64_MAX, "MAX_SLEEP_SECS is the largest time_t");

namespace {

timespec to_os(const time::Timespec& t) noexcept {
  return timespec{static_cast<time_t>(t.tv_sec()), static_cast<long>(t.tv_nsec())};
}

}  // namespace

core::io::Result<void> sleep_once(const time::Timespec& request, time::Timespec& remain) noexcept {
  const timespec os_request = to_os(request);
  // The kernel overwrites it only when the call is interrupted.
  timespec left = to_os(remain);
  core::io::Result<void> r = pal::unix::cvt_nz(
      "clock_nanosleep", [&] { return ::clock_nanosleep(CLOCK_MONOTONIC, 0, &os_request, &left); });
  // After a failure other than an interruption, left still has the value taken from remain, so
  // this writes the same time back.
  if (r.is_err()) remain = time::Timespec(left.tv_sec, static_cast<u32>(left.tv_nsec));
  return r;
}

core::io::Result<void> sleep_until_once(const time::Timespec& deadline) noexcept {
  const timespec at = to_os(deadline);
  // With TIMER_ABSTIME the deadline stays valid after an interruption, so no remaining time is
  // asked for and a repeated call does not drift.
  return pal::unix::cvt_nz("clock_nanosleep",
                           [&] { return ::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr); });
}

void yield_now() noexcept { (void)pal::unix::cvt("sched_yield", [] { return ::sched_yield(); }); }

}  // namespace vorx::sys::thread
