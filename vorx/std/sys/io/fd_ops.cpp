/*
 * Wraps descriptor system calls; those made through cvt_r are repeated when interrupted, those
 * through cvt run once.
 */
#include "vorx/std/sys/io/fd_ops.hpp"

#include <fcntl.h>
#include <unistd.h>

#include "vorx/std/sys/pal/unix/cvt.hpp"

namespace vorx::sys::io {

using pal::unix::cvt;
using pal::unix::cvt_r;

core::io::Result<void> fd_close(int fd) noexcept {
  // A repeat could close a descriptor another thread has just opened under the same number.
  VORX_TRY(cvt("close", [&] { return ::close(fd); }));
  return core::Ok();
}

core::io::Result<int> fd_duplicate(int fd) noexcept {
  return cvt("fcntl", [&] { return ::fcntl(fd, F_DUPFD_CLOEXEC, 3); });
}

core::io::Result<PipeEnds> fd_pipe() noexcept {
  int fds[2];
  VORX_TRY(cvt("pipe2", [&] { return ::pipe2(fds, O_CLOEXEC); }));
  return core::Ok(PipeEnds{fds[0], fds[1]});
}

core::io::Result<int> open_dev_null() noexcept {
  // The mode has no effect here, because open uses it only when creating a file.
  return cvt_r("open", [] { return ::open64("/dev/null", O_RDWR | O_CLOEXEC, 0666); });
}

core::io::Result<void> fd_dup2(int from, int to) noexcept {
  VORX_TRY(cvt_r("dup2", [&] { return ::dup2(from, to); }));
  return core::Ok();
}

}  // namespace vorx::sys::io
