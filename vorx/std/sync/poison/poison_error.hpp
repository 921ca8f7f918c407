// The errors of the poisoning locks.
//
// A lock is poisoned when a thread panicked while holding it: its data may be
// half-updated. The locks still work, and every acquisition reports the fact
// by wrapping the guard in a PoisonError, from which the caller can take the
// guard and decide for itself:
//
//   auto locked = mutex.lock();
//   if (locked.is_err()) {
//     auto guard = std::move(locked.error()).into_inner();  // still locked
//     repair(*guard);
//   }
#pragma once

#include <utility>

#include "vorx/core/fmt/builders.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/core/result/result_ref.hpp"

namespace vorx::sync::poison {

// A poisoned lock, carrying the guard (or the data) the operation would have
// returned, so that the lock can still be used.
template <class G>
class PoisonError {
 public:
  explicit PoisonError(G guard) : guard_(std::forward<G>(guard)) {}
  PoisonError(PoisonError&&) = default;

  // The guard, giving up the error.
  G into_inner() && { return std::forward<G>(guard_); }
  const std::remove_reference_t<G>& get_ref() const noexcept { return guard_; }
  std::remove_reference_t<G>& get_mut() noexcept { return guard_; }

  // "PoisonError { .. }"
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const {
    return f.debug_struct("PoisonError").finish_non_exhaustive();
  }
  core::fmt::Result fmt(core::fmt::Formatter& f) const { return f.pad(MESSAGE); }

  static constexpr const char* MESSAGE = "poisoned lock: another thread panicked while holding it";

 private:
  G guard_;
};

// Why a try-lock gave no guard: the lock is held elsewhere (WouldBlock), or it
// was free but poisoned (the error carries the guard).
template <class G>
class TryLockError {
 public:
  static TryLockError would_block() { return TryLockError(); }
  explicit TryLockError(PoisonError<G> poisoned) : poisoned_(Some(std::move(poisoned))) {}
  TryLockError(TryLockError&&) = default;

  bool is_poisoned() const noexcept { return poisoned_.is_some(); }
  bool is_would_block() const noexcept { return poisoned_.is_none(); }

  // The poison error, when that is the reason.
  Option<PoisonError<G>> poisoned() && { return std::move(poisoned_); }

  // "Poisoned(PoisonError { .. })" or "WouldBlock"
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const {
    if (poisoned_.is_some()) return f.debug_tuple("Poisoned").field(*poisoned_).finish();
    return f.write_str("WouldBlock");
  }
  core::fmt::Result fmt(core::fmt::Formatter& f) const {
    if (poisoned_.is_some()) return f.pad(PoisonError<G>::MESSAGE);
    return f.pad("try_lock failed because the operation would block");
  }

 private:
  TryLockError() = default;

  Option<PoisonError<G>> poisoned_;
};

// What `lock`, `read` and `write` return.
template <class G>
using LockResult = core::Result<G, PoisonError<G>>;
// What `try_lock`, `try_read` and `try_write` return.
template <class G>
using TryLockResult = core::Result<G, TryLockError<G>>;

}  // namespace vorx::sync::poison
