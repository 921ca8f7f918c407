/*
 * Reads a system clock into a Timespec, turning a failed call or a malformed reading into the
 * panic that unwrapping an error gives.
 */
#include "vorx/std/sys/time/timespec.hpp"

#include <time.h>

#include <type_traits>

#include "vorx/core/io/error.hpp"
#include "vorx/core/io/messages.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/std/sys/pal/unix/cvt.hpp"

namespace vorx::sys::time {

static_assert(std::is_same_v<clockid_t, int>, "now() takes the C library's clockid_t");
// The header writes these numbers as literals, so a platform that numbers its clocks differently
// fails to build here instead of reading the wrong clock.
static_assert(REALTIME_CLOCK == CLOCK_REALTIME && MONOTONIC_CLOCK == CLOCK_MONOTONIC);

namespace {
// The clock is read as a result that is unwrapped on the spot.
[[noreturn]] VORX_COLD void unwrap_clock_error(const core::io::Error& error,
                                               const core::panicking::Location& loc) {
  core::internal::unwrap_failed("called `Result::unwrap()` on an `Err` value", &error,
                              &core::internal::debug_thunk<core::io::Error>, loc);
}
}  // namespace

Timespec Timespec::now(int clock) {
  struct timespec ts;
  auto r = pal::unix::cvt("clock_gettime", [&] { return ::clock_gettime(clock, &ts); });
  if (r.is_err()) [[unlikely]]
    unwrap_clock_error(r.error(), core::panicking::Location::caller());
  // The cast folds both range checks into one: a tv_nsec of -1 becomes a huge unsigned number and
  // fails just as 1000000000 does.
  if (static_cast<unsigned long>(ts.tv_nsec) >= core::time::NANOS_PER_SEC) [[unlikely]]
    internal::clock_gave_invalid_timestamp();
  return Timespec(ts.tv_sec, static_cast<u32>(ts.tv_nsec));
}

void internal::clock_gave_invalid_timestamp() {
  unwrap_clock_error(core::io::Error(core::io::messages::INVALID_TIMESTAMP),
                     core::panicking::Location::caller());
}

}  // namespace vorx::sys::time
