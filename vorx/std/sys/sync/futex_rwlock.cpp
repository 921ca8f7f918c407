#include "vorx/std/sys/sync/futex_rwlock.hpp"

#include "vorx/core/panicking/panicking.hpp"

namespace vorx::sys::sync::rwlock::futex {

using core::sync::MemoryOrder;

using core::panicking::Location;
using sync::futex::futex_wait;
using sync::futex::futex_wake;
using sync::futex::futex_wake_all;

namespace {
constexpr MemoryOrder relaxed = MemoryOrder::relaxed;
constexpr MemoryOrder acquire = MemoryOrder::acquire;
constexpr MemoryOrder release = MemoryOrder::release;
}  // namespace

// Re-reads `state` while a writer holds the lock and nobody waits, at most
// 100 times.
u32 RwLock::spin_read() {
  int spins = 100;
  for (;;) {
    u32 state = state_.load(relaxed);
    if (state != WRITE_LOCKED || spins == 0) return state;
    --spins;
  }
}

// Re-reads `state` until it is free or writers are already queued, at most
// 100 times.
u32 RwLock::spin_write() {
  int spins = 100;
  for (;;) {
    u32 state = state_.load(relaxed);
    if (is_unlocked(state) || has_writers_waiting(state) || spins == 0) return state;
    --spins;
  }
}

void RwLock::read_contended() {
  bool has_slept = false;
  u32 state = spin_read();
  for (;;) {
    if ((has_slept && is_read_lockable_after_wakeup(state)) || is_read_lockable(state)) {
      if (state_.compare_exchange_weak(state, state + READ_LOCKED, acquire, relaxed)) return;
      continue;
    }
    if (has_reached_max_readers(state))
      core::panicking::panic("too many active read locks on RwLock", Location::caller());
    // The sleeper sets its own bit, so that the release knows to wake it.
    if (!has_readers_waiting(state)) {
      if (!state_.compare_exchange_strong(state, state | READERS_WAITING, relaxed, relaxed))
        continue;
    }
    futex_wait(state_, state | READERS_WAITING);
    has_slept = true;
    state = spin_read();
  }
}

void RwLock::write_contended() {
  u32 state = spin_write();
  // Once this writer has slept other writers may sleep too, so it keeps the
  // writers bit when it finally takes the lock.
  u32 other_writers_waiting = 0;
  for (;;) {
    if (is_unlocked(state)) {
      if (state_.compare_exchange_weak(state, state | WRITE_LOCKED | other_writers_waiting, acquire,
                                       relaxed))
        return;
      continue;
    }
    if (!has_writers_waiting(state)) {
      if (!state_.compare_exchange_strong(state, state | WRITERS_WAITING, relaxed, relaxed))
        continue;
    }
    other_writers_waiting = WRITERS_WAITING;
    // Read the sequence before re-checking the state: a release after the
    // check bumps the sequence, and the wait below then returns at once.
    u32 seq = writer_wake_seq_.load(acquire);
    state = state_.load(relaxed);
    if (is_unlocked(state) || !has_writers_waiting(state)) continue;
    futex_wait(writer_wake_seq_, seq);
    state = spin_write();
  }
}

bool RwLock::wake_writer() {
  writer_wake_seq_.fetch_add(1, release);
  return futex_wake(writer_wake_seq_);
}

void RwLock::wake_writer_or_readers(u32 state) {
  if (!is_unlocked(state))
    core::panicking::panic("assertion failed: is_unlocked(state)", Location::caller());

  if (state == WRITERS_WAITING) {
    if (state_.compare_exchange_strong(state, 0, relaxed, relaxed)) {
      wake_writer();
      return;
    }
  }

  if (state == READERS_WAITING + WRITERS_WAITING) {
    // Readers stay asleep while the writer gets its turn; if the lock was
    // taken meanwhile, its holder wakes the waiters on release.
    if (!state_.compare_exchange_strong(state, READERS_WAITING, relaxed, relaxed)) return;
    if (wake_writer()) return;
    // Nobody slept on the writer word (the writer has not gone to sleep yet,
    // or left): the readers go instead.
    state = READERS_WAITING;
  }

  if (state == READERS_WAITING) {
    if (state_.compare_exchange_strong(state, 0, relaxed, relaxed)) futex_wake_all(state_);
  }
}

}  // namespace vorx::sys::sync::rwlock::futex
