#include "vorx/std/sys/pal/unix/gettid.hpp"

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include "vorx/std/sys/pal/unix/cvt.hpp"

// Bound weakly: older C libraries lack it. Newer ones declare it too; this
// declaration is the one that makes the reference weak, so it stays.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wredundant-decls"
extern "C" pid_t gettid(void) __attribute__((weak));
#pragma GCC diagnostic pop

namespace vorx::sys::pal::unix {

u64 gettid() noexcept {
  auto tid = cvt("gettid", [] {
    return &::gettid != nullptr ? static_cast<long>(::gettid()) : ::syscall(SYS_gettid);
  });
  // The kernel never fails this call; an injected failure reads as no number.
  return tid.is_ok() ? static_cast<u64>(tid.value()) : 0;
}

bool on_initial_thread() noexcept { return gettid() == static_cast<u64>(::getpid()); }

}  // namespace vorx::sys::pal::unix
