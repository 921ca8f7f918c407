#include "vorx/std/sys/sync/futex.hpp"

#include <errno.h>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <time.h>

#include <cstddef>
#include <limits>

#include "vorx/std/sys/pal/unix/cvt.hpp"

namespace vorx::sys::sync::futex {

using pal::unix::cvt;
using pal::unix::cvt_r;

static_assert(sizeof(Futex) == 4 && alignof(Futex) == 4, "a futex word is a plain 32-bit word");
static_assert(sizeof(FutexDeadline) == sizeof(::timespec) && alignof(FutexDeadline) == alignof(::timespec) &&
                  offsetof(FutexDeadline, tv_sec) == offsetof(::timespec, tv_sec) &&
                  offsetof(FutexDeadline, tv_nsec) == offsetof(::timespec, tv_nsec),
              "FutexDeadline stands for a timespec");

namespace {
// Every word is private to the process. The bitset wait takes an absolute
// deadline on the monotonic clock.
constexpr int WAIT_PRIVATE = FUTEX_WAIT_BITSET | FUTEX_PRIVATE_FLAG;
constexpr int WAKE_PRIVATE = FUTEX_WAKE | FUTEX_PRIVATE_FLAG;
constexpr int WAKE_ALL = std::numeric_limits<i32>::max();
}  // namespace

bool futex_wait_until(const Futex& word, u32 expected, const timespec* deadline) {
  // A word that already moved on needs no system call.
  if (word.load(core::sync::MemoryOrder::relaxed) != expected) return true;
  // An interrupted wait is resumed with the same absolute deadline; the
  // kernel re-checks the word each time.
  auto r = cvt_r("futex_wait", [&] {
    return ::syscall(SYS_futex, &word, WAIT_PRIVATE, expected, deadline, nullptr,
                     FUTEX_BITSET_MATCH_ANY);
  });
  return r.is_ok() || r.error().raw_os_error() != core::Some(ETIMEDOUT);
}

bool futex_wake(const Futex& word) {
  auto r = cvt("futex_wake", [&] { return ::syscall(SYS_futex, &word, WAKE_PRIVATE, 1); });
  return r.is_ok() && r.value() > 0;
}

void futex_wake_all(const Futex& word) {
  (void)cvt("futex_wake", [&] {
    return ::syscall(SYS_futex, &word, WAKE_PRIVATE, WAKE_ALL);
  });
}

}  // namespace vorx::sys::sync::futex
