// Barrier: makes a fixed number of threads wait for each other.
//
//   static vorx::sync::Barrier barrier(4);
//   // in each of the 4 threads:
//   if (barrier.wait().is_leader()) { /* exactly one thread per round */ }
//
// Reusable: when the last of the party arrives, all are released and the
// next round starts. A barrier for 0 or 1 threads never blocks. It does not
// poison.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/fmt/builders.hpp"
#include "vorx/core/fmt/builtin.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/std/sync/nonpoison/condvar.hpp"
#include "vorx/std/sync/nonpoison/mutex.hpp"

namespace vorx::sync::barrier {

// What `Barrier::wait` tells one thread: whether it was the round's leader
// (the last to arrive).
class BarrierWaitResult {
 public:
  explicit constexpr BarrierWaitResult(bool is_leader) noexcept : is_leader_(is_leader) {}
  constexpr bool is_leader() const noexcept { return is_leader_; }

  // "BarrierWaitResult { is_leader: true }"
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const {
    return f.debug_struct("BarrierWaitResult").field("is_leader", is_leader_).finish();
  }

 private:
  bool is_leader_;
};

class Barrier {
 public:
  // A barrier for `n` threads.
  // The state is given explicitly: clang 14 does not see a nested class
  // with default member initializers as default-constructible while the
  // enclosing class is still being defined.
  explicit constexpr Barrier(usize n) noexcept : lock_(State{}), num_threads_(n) {}
  Barrier(const Barrier&) = delete;
  Barrier& operator=(const Barrier&) = delete;

  // Blocks until `n` threads (this one included) have called `wait` in this
  // round. Exactly one of them is told it is the leader.
  VORX_API BarrierWaitResult wait();

  // "Barrier { .. }"
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const {
    return f.debug_struct("Barrier").finish_non_exhaustive();
  }

 private:
  struct State {
    usize count = 0;
    usize generation_id = 0;
  };

  nonpoison::Mutex<State> lock_;
  nonpoison::Condvar cvar_;
  usize num_threads_;
};

}  // namespace vorx::sync::barrier

namespace vorx::sync {
using barrier::Barrier;
using barrier::BarrierWaitResult;
}  // namespace vorx::sync
