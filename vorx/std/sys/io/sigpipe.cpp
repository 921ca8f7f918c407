/*
 * Maps the choice to a SIGPIPE disposition for the whole process.
 */
#include "vorx/std/sys/io/sigpipe.hpp"

#include <signal.h>

#include "vorx/std/sys/pal/unix/cvt.hpp"

namespace vorx::sys::io {

core::io::Result<void> on_broken_pipe(BrokenPipe action) noexcept {
  void (*handler)(int) = action == BrokenPipe::Ignore ? SIG_IGN : SIG_DFL;
  // SIG_ERR is -1 as a pointer, so cvt's test catches it.
  VORX_TRY(pal::unix::cvt("signal", [&] { return ::signal(SIGPIPE, handler); }));
  return core::Ok();
}

}  // namespace vorx::sys::io
