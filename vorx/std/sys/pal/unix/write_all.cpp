/*
 * Pushes a whole buffer to a descriptor by repeated write calls, moving past what each one
 * accepted until nothing remains or one fails.
 */
#include "vorx/std/sys/pal/unix/write_all.hpp"

#include <errno.h>
#include <limits.h>
#include <unistd.h>

#include <utility>

#include "vorx/std/sys/pal/unix/cvt.hpp"

namespace vorx::sys::pal::unix {

static_assert(sizeof(core::io::Result<void>) == sizeof(void*),
              "the fatal paths pass an OS error as one word");

core::io::Result<void> write_all_fd(int fd, const void* data, usize size, bool closed_is_ok) noexcept {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    // write() takes at most SSIZE_MAX bytes at once.
    const usize chunk = size > static_cast<usize>(SSIZE_MAX) ? static_cast<usize>(SSIZE_MAX) : size;
    auto n = cvt_r("write", [&] { return ::write(fd, p, chunk); });
    if (n.is_err()) {
      // Bytes still unsent are dropped here, and the caller sees plain success.
      if (closed_is_ok && n.error().raw_os_error() == core::Some(EBADF)) return core::Ok();
      return core::Err(std::move(n.error()));
    }
    // Nothing more will be accepted.
    if (n.value() == 0) return core::Err(core::io::Error::from_raw_os_error(EIO));
    // A write that takes 3 of 10 bytes leaves p at the fourth byte and size at 7 for the next
    // round.
    p += n.value();
    size -= static_cast<usize>(n.value());
  }
  return core::Ok();
}

}  // namespace vorx::sys::pal::unix
