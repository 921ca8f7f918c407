#include "vorx/std/sys/pal/unix/gettid.hpp"

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

// Bound weakly: older C libraries lack it.
extern "C" pid_t gettid(void) __attribute__((weak));

namespace vorx::sys::pal::unix {

u64 gettid() noexcept {
  if (&::gettid != nullptr) return static_cast<u64>(::gettid());
  return static_cast<u64>(::syscall(SYS_gettid));
}

}  // namespace vorx::sys::pal::unix
