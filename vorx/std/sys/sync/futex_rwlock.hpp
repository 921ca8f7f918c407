// The futex reader-writer lock: two 32-bit words, no heap, no destructor.
//
// `state`: bits 0..29 count the lock (0 unlocked, 1..0x3FFFFFFE that many
// readers, 0x3FFFFFFF write-locked); bit 30 says readers sleep on `state`,
// bit 31 says writers sleep on `writer_wake_seq`. Writers have priority: a new
// reader stays out while any waiting bit is set. `writer_wake_seq` counts the
// writer wake-ups; writers sleep on it and never on `state`.
//
// The uncontended read, write and both releases are inline (plain loads and
// stores while the process has one thread); the rest is out of line.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/sync/atomic.hpp"
#include "vorx/std/sys/sync/futex.hpp"
#include "vorx/std/sys/sync/single_threaded.hpp"

namespace vorx::sys::sync::rwlock::futex {

using core::sync::MemoryOrder;

using sync::futex::Futex;

class RwLock {
 public:
  static constexpr u32 READ_LOCKED = 1;
  static constexpr u32 MASK = (u32{1} << 30) - 1;
  static constexpr u32 WRITE_LOCKED = MASK;
  static constexpr u32 MAX_READERS = MASK - 1;
  static constexpr u32 READERS_WAITING = u32{1} << 30;
  static constexpr u32 WRITERS_WAITING = u32{1} << 31;

  constexpr RwLock() noexcept : state_(0), writer_wake_seq_(0) {}
  RwLock(const RwLock&) = delete;
  RwLock& operator=(const RwLock&) = delete;

  // Takes a read lock if no writer holds or awaits the lock; never waits.
  bool try_read() noexcept {
    u32 state = state_.load(MemoryOrder::relaxed);
    if (single_threaded()) {
      if (!is_read_lockable(state)) return false;
      state_.store(state + READ_LOCKED, MemoryOrder::relaxed);
      return true;
    }
    while (is_read_lockable(state)) {
      if (state_.compare_exchange_weak(state, state + READ_LOCKED, MemoryOrder::acquire,
                                       MemoryOrder::relaxed))
        return true;
    }
    return false;
  }

  // Takes a read lock, sleeping while a writer holds or awaits the lock.
  // Panics with "too many active read locks on RwLock" when the reader count
  // is exhausted.
  void read() {
    u32 state = state_.load(MemoryOrder::relaxed);
    if (single_threaded()) {
      if (is_read_lockable(state))
        state_.store(state + READ_LOCKED, MemoryOrder::relaxed);
      else read_contended();
      return;
    }
    if (!is_read_lockable(state) ||
        !state_.compare_exchange_weak(state, state + READ_LOCKED, MemoryOrder::acquire,
                                      MemoryOrder::relaxed))
      read_contended();
  }

  // Takes the write lock if the lock is free; never waits.
  bool try_write() noexcept {
    u32 state = state_.load(MemoryOrder::relaxed);
    if (single_threaded()) {
      if (!is_unlocked(state)) return false;
      state_.store(state + WRITE_LOCKED, MemoryOrder::relaxed);
      return true;
    }
    while (is_unlocked(state)) {
      if (state_.compare_exchange_weak(state, state + WRITE_LOCKED, MemoryOrder::acquire,
                                       MemoryOrder::relaxed))
        return true;
    }
    return false;
  }

  // Takes the write lock, sleeping while anybody holds the lock.
  void write() {
    if (single_threaded()) {
      if (state_.load(MemoryOrder::relaxed) == 0)
        state_.store(WRITE_LOCKED, MemoryOrder::relaxed);
      else
        write_contended();
      return;
    }
    u32 expected = 0;
    if (!state_.compare_exchange_weak(expected, WRITE_LOCKED, MemoryOrder::acquire,
                                      MemoryOrder::relaxed))
      write_contended();
  }

  // Releases a read lock. Readers only wait while a writer waits too, so only
  // the last reader leaving before a waiting writer has anybody to wake.
  void read_unlock() {
    u32 state;
    if (single_threaded()) {
      state = state_.load(MemoryOrder::relaxed) - READ_LOCKED;
      state_.store(state, MemoryOrder::relaxed);
    } else {
      state = state_.fetch_sub(READ_LOCKED, MemoryOrder::release) - READ_LOCKED;
    }
    if ((state & ~READERS_WAITING) == WRITERS_WAITING) wake_writer_or_readers(state);
  }

  // Releases the write lock, waking a writer or else the readers when any wait.
  void write_unlock() {
    u32 state;
    if (single_threaded()) {
      state = state_.load(MemoryOrder::relaxed) - WRITE_LOCKED;
      state_.store(state, MemoryOrder::relaxed);
    } else {
      state = state_.fetch_sub(WRITE_LOCKED, MemoryOrder::release) - WRITE_LOCKED;
    }
    if (has_readers_waiting(state) || has_writers_waiting(state)) wake_writer_or_readers(state);
  }

  // The slow halves of `read` and `write`.
  VORX_API void read_contended();
  VORX_API void write_contended();
  // Called by a release that left the lock free with waiting bits set, given
  // the state it produced: wakes one writer, or all readers when no writer was
  // there to take the wake. Panics with "assertion failed: is_unlocked(state)"
  // when the state is not unlocked.
  VORX_API void wake_writer_or_readers(u32 state);

  static constexpr bool is_unlocked(u32 state) { return (state & MASK) == 0; }
  static constexpr bool is_write_locked(u32 state) { return (state & MASK) == WRITE_LOCKED; }
  static constexpr bool has_readers_waiting(u32 state) { return (state & READERS_WAITING) != 0; }
  static constexpr bool has_writers_waiting(u32 state) { return (state & WRITERS_WAITING) != 0; }
  static constexpr bool has_reached_max_readers(u32 state) { return (state & MASK) == MAX_READERS; }
  // A fresh reader may enter: below the reader limit and nobody waiting.
  static constexpr bool is_read_lockable(u32 state) {
    return (state & MASK) < MAX_READERS && !has_readers_waiting(state) &&
           !has_writers_waiting(state);
  }
  // A reader that slept may enter a lock other readers already hold even
  // while a writer waits: the writer is woken by the last of them anyway.
  static constexpr bool is_read_lockable_after_wakeup(u32 state) {
    return (state & MASK) < MAX_READERS && !has_readers_waiting(state) && !is_unlocked(state) &&
           !is_write_locked(state);
  }

 private:
  friend struct sync::TestAccess;

  u32 spin_read();
  u32 spin_write();
  bool wake_writer();

  Futex state_;
  Futex writer_wake_seq_;
};

static_assert(sizeof(RwLock) == 8, "a reader-writer lock is two 32-bit words");

}  // namespace vorx::sys::sync::rwlock::futex
