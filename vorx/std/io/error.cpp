// Errors from the calling thread's errno.
#include "vorx/core/io/error.hpp"

#include "vorx/std/sys/pal/unix/os_error.hpp"

namespace vorx::core::io {

Error Error::last_os_error() noexcept {
  const i32 code = sys::pal::unix::os::errno_value();
  sys::pal::unix::os::install_os_functions();
  return from_raw_os_error(code);
}

}  // namespace vorx::core::io
