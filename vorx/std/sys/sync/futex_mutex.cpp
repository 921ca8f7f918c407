#include "vorx/std/sys/sync/futex_mutex.hpp"

namespace vorx::sys::sync::mutex::futex {

using core::sync::MemoryOrder;

using sync::futex::futex_wait;
using sync::futex::futex_wake;

// Re-reads the word while it is locked without sleepers, at most 100 times:
// a holder often releases within that window, and then no system call is
// needed at all. A plain re-read, without a pause instruction: under a
// hypervisor that traps pause, 100 of them cost microseconds.
u32 Mutex::spin() noexcept {
  int spins = 100;
  for (;;) {
    u32 state = futex_.load(MemoryOrder::relaxed);
    if (state != LOCKED || spins == 0) return state;
    --spins;
  }
}

void Mutex::lock_contended() noexcept {
  u32 state = spin();
  // Free after the spin: take it without marking it contended.
  if (state == UNLOCKED) {
    if (futex_.compare_exchange_strong(state, LOCKED, MemoryOrder::acquire, MemoryOrder::relaxed))
      return;
  }
  for (;;) {
    // Marking the word contended takes the lock if it was free meanwhile; a
    // lock taken this way is released with a wake, which is what keeps a
    // sleeper from being forgotten.
    if (state != CONTENDED && futex_.exchange(CONTENDED, MemoryOrder::acquire) == UNLOCKED) return;
    futex_wait(futex_, CONTENDED);
    state = spin();
  }
}

void Mutex::wake() noexcept { futex_wake(futex_); }

}  // namespace vorx::sys::sync::mutex::futex
