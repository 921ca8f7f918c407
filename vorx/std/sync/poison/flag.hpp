// The poison flag of a lock and the note a guard keeps about its thread.
//
// A guard records whether its thread was already panicking when it took the
// lock; on release it poisons the lock only if the thread started panicking
// since, that is, if the panic interrupted the critical section.
#pragma once

#include <atomic>

#include "vorx/std/panicking/panic_count.hpp"
#include "vorx/std/sync/poison/poison_error.hpp"

namespace vorx::sync::poison {

// What a guard remembers: its thread was panicking when it took the lock.
struct Guard {
  bool panicking;
};

class Flag {
 public:
  constexpr Flag() noexcept : failed_(false) {}
  Flag(const Flag&) = delete;
  Flag& operator=(const Flag&) = delete;

  // The note for a guard being created now.
  static Guard guard_note() { return Guard{thread::panicking()}; }

  // Called as a guard is released: poisons the lock when its thread began
  // panicking while it held the guard.
  void done(const Guard& guard) {
    if (!guard.panicking && thread::panicking()) failed_.store(true, std::memory_order_relaxed);
  }

  bool get() const noexcept { return failed_.load(std::memory_order_relaxed); }
  void clear() noexcept { failed_.store(false, std::memory_order_relaxed); }

 private:
  std::atomic<bool> failed_;
};

static_assert(sizeof(Flag) == 1);

// `value` as success, or wrapped in a PoisonError when `poisoned`.
template <class G>
LockResult<G> map_result(bool poisoned, G&& value) {
  if (poisoned) return core::Err(PoisonError<G>(std::forward<G>(value)));
  if constexpr (std::is_reference_v<G>) return core::OkRef(value);
  else return core::Ok(std::move(value));
}

}  // namespace vorx::sync::poison
