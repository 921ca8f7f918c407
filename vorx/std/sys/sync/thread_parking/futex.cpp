#include "vorx/std/sys/sync/thread_parking/futex.hpp"

namespace vorx::sys::sync::thread_parking::futex {

using sync::futex::futex_wait;
using sync::futex::futex_wake;

void Parker::park_slow() {
  for (;;) {
    futex_wait(state_, PARKED);
    // A wake-up without a token (spurious, or a stale wake of the word)
    // sleeps again.
    u32 expected = NOTIFIED;
    if (state_.compare_exchange_strong(expected, EMPTY, std::memory_order_acquire,
                                       std::memory_order_relaxed))
      return;
  }
}

void Parker::park_timeout_slow(core::time::Duration timeout) {
  futex_wait(state_, PARKED, core::Some(timeout));
  state_.exchange(EMPTY, std::memory_order_acquire);
}

void Parker::wake() noexcept { futex_wake(state_); }

}  // namespace vorx::sys::sync::thread_parking::futex
