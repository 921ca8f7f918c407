#include "vorx/std/sys/sync/futex_thread_parking.hpp"

#include <sched.h>

namespace vorx::sys::sync::thread_parking::futex {

using core::sync::MemoryOrder;

using sync::futex::futex_wait;
using sync::futex::futex_wake;

// A thread that parks in a hand-off usually hears back within a few
// microseconds: waiting that long awake, giving the processor away between
// looks, costs less than falling asleep and being woken. First a few plain
// re-reads, then a few yields.
constexpr int SPIN_READS = 12;
constexpr int SPIN_YIELDS = 4;

bool Parker::spin_for_token() noexcept {
  // Back to empty while awake, so that an unpark meanwhile leaves its token
  // without a wake-up call. A token that came already is taken.
  u32 state = PARKED;
  if (!state_.compare_exchange_strong(state, EMPTY, MemoryOrder::acquire, MemoryOrder::relaxed))
    return take_token();
  for (int i = 0; i < SPIN_READS + SPIN_YIELDS; ++i) {
    if (state_.load(MemoryOrder::relaxed) == NOTIFIED) return take_token();
    if (i < SPIN_READS) {
      __builtin_ia32_pause();
    } else {
      ::sched_yield();
    }
  }
  // Nothing came: announce the sleep as park does.
  return state_.fetch_sub(1, MemoryOrder::acquire) == NOTIFIED;
}

bool Parker::take_token() noexcept {
  state_.exchange(EMPTY, MemoryOrder::acquire);
  return true;
}

void Parker::park_slow() {
  if (spin_for_token()) return;
  for (;;) {
    futex_wait(state_, PARKED);
    // A wake-up without a token (spurious, or a stale wake of the word)
    // sleeps again.
    u32 expected = NOTIFIED;
    if (state_.compare_exchange_strong(expected, EMPTY, MemoryOrder::acquire, MemoryOrder::relaxed))
      return;
  }
}

void Parker::park_timeout_slow(core::time::Duration timeout) {
  if (spin_for_token()) return;
  futex_wait(state_, PARKED, core::Some(timeout));
  state_.exchange(EMPTY, MemoryOrder::acquire);
}

void Parker::wake() noexcept { futex_wake(state_); }

}  // namespace vorx::sys::sync::thread_parking::futex
