/*
 * Closes, duplicates and prints an owned descriptor; a negative number means the value owns
 * nothing.
 */
#include "vorx/std/io/owned_fd.hpp"

#include "vorx/core/fmt/builders.hpp"
#include "vorx/core/fmt/builtin.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/std/sys/io/fd_ops.hpp"

namespace vorx::io {

void OwnedFd::reset() noexcept {
  if (fd_ < 0) return;
  (void)sys::io::fd_close(fd_);
  // Leaves the value empty, so a later reset, such as the destructor's, closes nothing twice.
  fd_ = -1;
}

core::io::Result<OwnedFd> OwnedFd::try_clone() const {
  const int fd = VORX_TRY(sys::io::fd_duplicate(fd_));
  return core::Ok(OwnedFd(fd));
}

core::fmt::Result OwnedFd::fmt_debug(core::fmt::Formatter& f) const {
  return f.debug_struct("OwnedFd").field("fd", fd_).finish();
}

}  // namespace vorx::io
