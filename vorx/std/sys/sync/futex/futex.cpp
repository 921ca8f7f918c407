/*
 * Wakes threads sleeping on a futex word by direct system calls.
 */
#include "vorx/std/sys/sync/futex/futex.hpp"

namespace vorx::sys::sync::futex {

static_assert(sizeof(Futex) == 4 && alignof(Futex) == 4, "a futex word is a plain 32-bit word");

bool futex_wake(const Futex& word) {
  // Failure gives -1, which reads as nobody woken.
  return ::syscall(SYS_futex, &word, detail::WAKE_PRIVATE, 1) > 0;
}

void futex_wake_all(const Futex& word) {
  ::syscall(SYS_futex, &word, detail::WAKE_PRIVATE, detail::WAKE_ALL_COUNT);
}

}  // namespace vorx::sys::sync::futex
