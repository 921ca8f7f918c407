#include "vorx/std/sys/time/timespec.hpp"

#include "vorx/core/io/error.hpp"
#include "vorx/core/io/messages.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/std/sys/pal/unix/cvt.hpp"

namespace vorx::sys::time {

namespace {
// The clock is read as a result that is unwrapped on the spot.
[[noreturn]] VORX_COLD void unwrap_clock_error(const core::io::Error& error,
                                               const core::panicking::Location& loc) {
  core::detail::unwrap_failed("called `Result::unwrap()` on an `Err` value", &error,
                              &core::detail::debug_thunk<core::io::Error>, loc);
}
}  // namespace

Timespec Timespec::now(clockid_t clock) {
  struct timespec ts;
  auto r = pal::unix::cvt("clock_gettime", [&] { return ::clock_gettime(clock, &ts); });
  if (r.is_err()) [[unlikely]]
    unwrap_clock_error(r.error(), core::panicking::Location::caller());
  if (static_cast<unsigned long>(ts.tv_nsec) >= core::time::NANOS_PER_SEC) [[unlikely]]
    internal::clock_gave_invalid_timestamp();
  return Timespec(ts.tv_sec, static_cast<u32>(ts.tv_nsec));
}

void internal::clock_gave_invalid_timestamp() {
  unwrap_clock_error(core::io::Error(core::io::messages::INVALID_TIMESTAMP),
                     core::panicking::Location::caller());
}

}  // namespace vorx::sys::time
