/*
 * Forwards to write_all_fd, so retries, partial writes and the error value all come from that
 * loop.
 */
#include "vorx/std/sys/stdio/stderr_raw.hpp"

#include <unistd.h>

#include "vorx/std/sys/pal/unix/write_all.hpp"

namespace vorx::sys::stdio {

core::io::Result<void> stderr_write_all(const void* data, usize size) noexcept {
  return pal::unix::write_all_fd(STDERR_FILENO, data, size, true);
}

}  // namespace vorx::sys::stdio
