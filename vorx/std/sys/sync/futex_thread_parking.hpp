// The futex parker: one 32-bit word per thread, on which only its owner
// sleeps and which any thread may set.
//
//   0           empty: no token
//   1           notified: a token is waiting for the owner's next park
//   0xFFFFFFFF  parked: the owner sleeps, or is about to
//
// park takes a token when one is there (one atomic instruction, no system
// call) and otherwise sleeps until one arrives; unpark leaves a token and
// wakes the owner only when the word says it is parked. Tokens do not add
// up: any number of unparks before a park leave one. park acquires and
// unpark releases, so what the unparking thread did before its unpark is
// visible to the owner after the matching park returns.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/sync/atomic.hpp"
#include "vorx/core/time/duration.hpp"
#include "vorx/std/sys/sync/futex.hpp"

namespace vorx::sys::sync::thread_parking::futex {

using core::sync::MemoryOrder;

using sync::futex::Futex;

// Unit tests read the word through this friend.
struct TestAccess;

class Parker {
 public:
  static constexpr u32 EMPTY = 0;
  static constexpr u32 NOTIFIED = 1;
  static constexpr u32 PARKED = 0xFFFFFFFF;

  constexpr Parker() noexcept : state_(EMPTY) {}
  Parker(const Parker&) = delete;
  Parker& operator=(const Parker&) = delete;

  // Blocks until a token is there and takes it. Only the owner parks.
  void park() {
    // notified -> empty takes the token; empty -> parked announces a sleeper.
    if (state_.fetch_sub(1, MemoryOrder::acquire) != NOTIFIED) park_slow();
  }

  // As park, but gives up after `timeout`; the word is empty on return
  // whether a token came, the time ran out or the wake-up was spurious.
  void park_timeout(core::time::Duration timeout) {
    if (state_.fetch_sub(1, MemoryOrder::acquire) != NOTIFIED) park_timeout_slow(timeout);
  }

  // Leaves a token and wakes the owner if it sleeps.
  void unpark() noexcept {
    if (state_.exchange(NOTIFIED, MemoryOrder::release) == PARKED) wake();
  }

  // The slow halves: the word is parked, sleep on it.
  VORX_API void park_slow();
  VORX_API void park_timeout_slow(core::time::Duration timeout);
  VORX_API void wake() noexcept;

 private:
  friend struct TestAccess;

  // Waits awake a little for a token before sleeping; true when it took one
  // (the word is then empty), false with the word parked.
  bool spin_for_token() noexcept;
  bool take_token() noexcept;

  Futex state_;
};

static_assert(sizeof(Parker) == 4, "a parker is one 32-bit word");

}  // namespace vorx::sys::sync::thread_parking::futex
