#include "vorx/std/sys/stdio/stderr_raw.hpp"

#include <errno.h>
#include <limits.h>
#include <unistd.h>

namespace vorx::sys::stdio {

int write_all_fd(int fd, const void* data, usize size, bool closed_is_ok) noexcept {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    // write() takes at most SSIZE_MAX bytes at once.
    const usize chunk = size > static_cast<usize>(SSIZE_MAX) ? static_cast<usize>(SSIZE_MAX) : size;
    const ssize_t n = ::write(fd, p, chunk);
    if (n < 0) {
      const int err = errno;
      if (err == EINTR) continue;
      if (err == EBADF && closed_is_ok) return 0;
      return err;
    }
    if (n == 0) return EIO;  // nothing more will be accepted
    p += n;
    size -= static_cast<usize>(n);
  }
  return 0;
}

int stderr_write_all(const void* data, usize size) noexcept {
  return write_all_fd(STDERR_FILENO, data, size, true);
}

}  // namespace vorx::sys::stdio
