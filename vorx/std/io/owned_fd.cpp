/*
 * Closes, duplicates and prints an owned descriptor, where a negative number means that nothing is
 * owned.
 */
#include "vorx/std/io/owned_fd.hpp"

#include <fcntl.h>
#include <unistd.h>

#include "vorx/core/fmt/builders.hpp"
#include "vorx/core/fmt/builtin.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/std/sys/pal/unix/cvt.hpp"

namespace vorx::io {

void OwnedFd::reset() noexcept {
  if (fd_ < 0) return;
  (void)sys::pal::unix::cvt("close", [&] { return ::close(fd_); });
  // A second reset then does nothing, rather than closing a number the system may have reused.
  fd_ = -1;
}

core::io::Result<OwnedFd> OwnedFd::try_clone() const {
  // The 3 keeps clones off the standard stream numbers even when one is free.
  const int fd = VORX_TRY(sys::pal::unix::cvt("fcntl", [&] { return ::fcntl(fd_, F_DUPFD_CLOEXEC, 3); }));
  return core::Ok(OwnedFd(fd));
}

core::fmt::Result OwnedFd::fmt_debug(core::fmt::Formatter& f) const {
  return f.debug_struct("OwnedFd").field("fd", fd_).finish();
}

}  // namespace vorx::io
