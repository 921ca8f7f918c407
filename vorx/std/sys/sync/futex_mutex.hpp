// The futex mutex: one 32-bit word, no heap, no destructor.
//
//   0  unlocked
//   1  locked, nobody known to be sleeping
//   2  locked and contended: the releasing thread wakes one sleeper
//
// Taking a free lock and releasing one nobody waits for are one atomic
// instruction each, inline in the caller (a plain load and store while the
// process has one thread); the paths that spin, sleep or wake are out of
// line. A thread that ever slept takes the lock in state 2, so its
// own release wakes the next sleeper: one wake per release is enough.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/sync/atomic.hpp"
#include "vorx/std/sys/sync/futex.hpp"
#include "vorx/std/sys/sync/single_threaded.hpp"

namespace vorx::sys::sync::mutex::futex {

using core::sync::MemoryOrder;

using sync::futex::Futex;

class Mutex {
 public:
  constexpr Mutex() noexcept : futex_(UNLOCKED) {}
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  // Takes the lock if it is free; never waits.
  bool try_lock() noexcept {
    if (single_threaded()) {
      if (futex_.load(MemoryOrder::relaxed) != UNLOCKED) return false;
      futex_.store(LOCKED, MemoryOrder::relaxed);
      return true;
    }
    u32 expected = UNLOCKED;
    return futex_.compare_exchange_strong(expected, LOCKED, MemoryOrder::acquire,
                                          MemoryOrder::relaxed);
  }

  // Takes the lock, sleeping while another thread holds it.
  void lock() noexcept {
    if (!try_lock()) lock_contended();
  }

  // Releases the lock, waking one sleeper when the word says there may be one.
  void unlock() noexcept {
    if (single_threaded()) {
      const u32 state = futex_.load(MemoryOrder::relaxed);
      futex_.store(UNLOCKED, MemoryOrder::relaxed);
      if (state == CONTENDED) [[unlikely]]
        wake();
      return;
    }
    if (futex_.exchange(UNLOCKED, MemoryOrder::release) == CONTENDED) wake();
  }

  // The slow half of `lock`: spins briefly, then marks the word contended and
  // sleeps until it can take it.
  VORX_API void lock_contended() noexcept;
  // The slow half of `unlock`: wakes one sleeper.
  VORX_API void wake() noexcept;

  static constexpr u32 UNLOCKED = 0;
  static constexpr u32 LOCKED = 1;
  static constexpr u32 CONTENDED = 2;

 private:
  friend struct sync::TestAccess;

  u32 spin() noexcept;

  Futex futex_;
};

static_assert(sizeof(Mutex) == 4, "a mutex is one 32-bit word");

}  // namespace vorx::sys::sync::mutex::futex
