/*
 * Loops over write(2) until a buffer is drained; the standard-error entry point fixes the
 * descriptor and accepts a closed one as success.
 */
#include "vorx/std/sys/stdio/stderr_raw.hpp"

#include <errno.h>
#include <limits.h>
#include <unistd.h>

#include <utility>

#include "vorx/std/sys/pal/unix/cvt.hpp"

namespace vorx::sys::stdio {

using core::io::Error;

static_assert(sizeof(core::io::Result<void>) == sizeof(void*),
              "the fatal paths pass an OS error as one word");

core::io::Result<void> write_all_fd(int fd, const void* data, usize size, bool closed_is_ok) noexcept {
  const char* p = static_cast<const char*>(data);
  // A zero size makes no system call and succeeds, whatever the state of the descriptor.
  while (size > 0) {
    // write() takes at most SSIZE_MAX bytes at once.
    const usize chunk = size > static_cast<usize>(SSIZE_MAX) ? static_cast<usize>(SSIZE_MAX) : size;
    auto n = pal::unix::cvt_r("write", [&] { return ::write(fd, p, chunk); });
    if (n.is_err()) {
      if (closed_is_ok && n.error().raw_os_error() == core::Some(EBADF)) return core::Ok();
      return core::Err(std::move(n.error()));
    }
    // A zero return would leave size unchanged and keep the loop running, so it ends as EIO.
    if (n.value() == 0) return core::Err(Error::from_raw_os_error(EIO));  // nothing more will be accepted
    // After a write of 4 out of 10 bytes, p moves on by 4 and 6 remain.
    p += n.value();
    size -= static_cast<usize>(n.value());
  }
  return core::Ok();
}

core::io::Result<void> stderr_write_all(const void* data, usize size) noexcept {
  return write_all_fd(STDERR_FILENO, data, size, true);
}

}  // namespace vorx::sys::stdio
