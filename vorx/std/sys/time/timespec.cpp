#include "vorx/std/sys/time/timespec.hpp"

#include "vorx/core/io/error.hpp"
#include "vorx/core/panicking/panicking.hpp"

namespace vorx::sys::time::detail {

// Interim: until the formatting engine can render the error's Debug form,
// the panic carries the unwrap text alone.
void clock_gettime_failed() {
  const core::io::Error error = core::io::Error::last_os_error();
  (void)error;
  core::panicking::panic("called `Result::unwrap()` on an `Err` value", core::panicking::Location::caller());
}

void clock_gave_invalid_timestamp() {
  core::panicking::panic("called `Result::unwrap()` on an `Err` value", core::panicking::Location::caller());
}

}  // namespace vorx::sys::time::detail
