// The futex `Once`: one 32-bit word that runs an initialiser exactly once.
//
// Bits 0..1 hold the state, bit 2 says threads sleep on the word waiting for
// the running initialiser:
//
//   3  incomplete (the value at rest: the word is not zero before first use)
//   2  poisoned: an earlier run panicked or asked to count as failed
//   1  running
//   0  complete (final)
//
// The completion test is one acquire load and is done inline; `call` and
// `wait` are out of line.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/fmt/builders.hpp"
#include "vorx/core/fmt/builtin.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/panicking/location.hpp"
#include "vorx/core/sync/atomic.hpp"
#include "vorx/std/sys/sync/futex.hpp"

namespace vorx::sys::sync::once::futex {

using core::sync::MemoryOrder;

using core::panicking::CallSite;
using sync::futex::Futex;

inline constexpr u32 COMPLETE = 0;
inline constexpr u32 RUNNING = 1;
inline constexpr u32 POISONED = 2;
inline constexpr u32 INCOMPLETE = 3;
inline constexpr u32 STATE_MASK = 3;
inline constexpr u32 QUEUED = 4;

// What an initialiser learns about its run, and how it can mark the run as
// failed.
class OnceState {
 public:
  constexpr OnceState(bool poisoned, u32 set_state_to) noexcept
      : poisoned_(poisoned), set_state_to_(set_state_to) {}

  // This run replaces one that panicked or failed.
  bool is_poisoned() const noexcept { return poisoned_; }

  // Leaves the `Once` poisoned when the initialiser returns, so that a later
  // forced call runs again.
  void poison() noexcept { set_state_to_ = POISONED; }

  u32 set_state_to() const noexcept { return set_state_to_; }

  // "OnceState { poisoned: false }"
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const {
    return f.debug_struct("OnceState").field("poisoned", poisoned_).finish();
  }

 private:
  bool poisoned_;
  u32 set_state_to_;
};

// A borrowed initialiser: the callable and the function that runs it.
struct OnceInit {
  void* context;
  void (*run)(void* context, OnceState& state);
};

// Stores the final state into the word when the run ends, normally or by
// unwinding (then the state stays poisoned), and wakes every queued waiter.
class CompletionGuard {
 public:
  CompletionGuard(Futex& word, u32 set_state_on_drop_to) noexcept
      : word_(word), set_state_on_drop_to_(set_state_on_drop_to) {}
  CompletionGuard(const CompletionGuard&) = delete;
  CompletionGuard& operator=(const CompletionGuard&) = delete;
  VORX_API ~CompletionGuard();

  void set_state_on_drop_to(u32 state) noexcept { set_state_on_drop_to_ = state; }

 private:
  Futex& word_;
  u32 set_state_on_drop_to_;
};

class Once {
 public:
  constexpr Once() noexcept : state_and_queued_(INCOMPLETE) {}
  Once(const Once&) = delete;
  Once& operator=(const Once&) = delete;

  // One acquire load: everything the initialiser wrote is visible afterwards.
  bool is_completed() const noexcept {
    return state_and_queued_.load(MemoryOrder::acquire) == COMPLETE;
  }

  // Runs `f` unless the `Once` is complete, or waits for the thread that runs
  // it. With `ignore_poisoning` false a poisoned `Once` panics with "Once
  // instance has previously been poisoned" at `site`; with it true the run
  // replaces the failed one.
  VORX_API void call(bool ignore_poisoning, OnceInit f, const CallSite& site);

  // Blocks until the `Once` is complete; a poisoned one panics as `call` does
  // unless `ignore_poisoning` is set.
  VORX_API void wait(bool ignore_poisoning, const CallSite& site);

  // The state without synchronisation, for a caller with exclusive access.
  u32 state_exclusive() const noexcept { return state_and_queued_.load(MemoryOrder::relaxed); }
  // Sets the state with exclusive access (taking the value out of a cell).
  void set_state_exclusive(u32 state) noexcept {
    state_and_queued_.store(state, MemoryOrder::relaxed);
  }

 private:
  friend struct sync::TestAccess;

  Futex state_and_queued_;
};

static_assert(sizeof(Once) == 4, "a Once is one 32-bit word");

}  // namespace vorx::sys::sync::once::futex
