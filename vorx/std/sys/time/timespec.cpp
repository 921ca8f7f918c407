#include "vorx/std/sys/time/timespec.hpp"

#include "vorx/core/io/error.hpp"
#include "vorx/core/io/messages.hpp"
#include "vorx/core/result/result.hpp"

namespace vorx::sys::time::detail {

namespace {
// The clock is read as a result that is unwrapped on the spot.
[[noreturn]] void unwrap_clock_error(const core::io::Error& error, const core::panicking::Location& loc) {
  core::detail::unwrap_failed("called `Result::unwrap()` on an `Err` value", &error,
                              &core::detail::debug_thunk<core::io::Error>, loc);
}
}  // namespace

void clock_gettime_failed() {
  unwrap_clock_error(core::io::Error::last_os_error(), core::panicking::Location::caller());
}

void clock_gave_invalid_timestamp() {
  unwrap_clock_error(core::io::Error(core::io::messages::INVALID_TIMESTAMP),
                     core::panicking::Location::caller());
}

}  // namespace vorx::sys::time::detail
