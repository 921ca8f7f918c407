// Poisoning as a policy of the locks.
//
// A poisoning lock keeps a one-byte flag after its futex words. Each guard
// notes whether its thread was already panicking when it took the lock; on
// release it poisons the lock only if the thread started panicking since,
// that is, if the panic interrupted the critical section. Acquisitions of a
// poisoned lock still succeed, wrapped in a PoisonError.
//
// The non-poisoning locks use NoPoisoning instead: an empty member (stored
// with [[no_unique_address]], so it takes no byte), an empty note, and
// acquisitions that return the guard itself. Both policies give the same
// operations, so each lock is written once.
#pragma once

#include <type_traits>
#include <utility>

#include "vorx/core/sync/atomic.hpp"
#include "vorx/std/panicking/panic_count.hpp"
#include "vorx/std/sync/nonpoison/would_block.hpp"
#include "vorx/std/sync/poison/poison_error.hpp"

namespace vorx::sync::internal {

using core::sync::Atomic;
using core::sync::MemoryOrder;

// What a poisoning guard remembers of its thread: it was panicking when it
// took the lock.
struct PanicNote {
  bool panicking;
};

// `value` as success, or wrapped in a PoisonError when `poisoned`.
template <class G>
poison::LockResult<G> map_result(bool poisoned, G&& value) {
  if (poisoned) return core::Err(poison::PoisonError<G>(std::forward<G>(value)));
  if constexpr (std::is_reference_v<G>) return core::OkRef(value);
  else return core::Ok(std::move(value));
}

class Poisoning {
 public:
  static constexpr bool POISONS = true;
  using Note = PanicNote;
  // What an acquisition returns.
  template <class G>
  using Locked = poison::LockResult<G>;
  template <class G>
  using TryLocked = poison::TryLockResult<G>;

  constexpr Poisoning() noexcept : failed_(false) {}
  Poisoning(const Poisoning&) = delete;
  Poisoning& operator=(const Poisoning&) = delete;

  // The note for a guard being created now.
  static Note note() { return Note{thread::panicking()}; }

  // Called as a guard is released: poisons the lock when its thread began
  // panicking while it held the guard.
  void done(const Note& note) {
    if (!note.panicking && thread::panicking()) failed_.store(true, MemoryOrder::relaxed);
  }

  bool get() const noexcept { return failed_.load(MemoryOrder::relaxed); }
  void clear() noexcept { failed_.store(false, MemoryOrder::relaxed); }

  // `value` (a guard just made, or the data) as the acquisition's result.
  // Runs while the lock is held, so the poisoned case is out of the way.
  template <class G>
  Locked<G> locked(G&& value) const {
    if (get()) [[unlikely]]
      return poisoned<G>(std::forward<G>(value));
    if constexpr (std::is_reference_v<G>) return core::OkRef(value);
    else return core::Ok(std::move(value));
  }
  template <class G>
  TryLocked<G> try_locked(G&& value) const {
    if (get()) return core::Err(poison::TryLockError<G>(poison::PoisonError<G>(std::forward<G>(value))));
    return core::Ok(std::forward<G>(value));
  }
  // A try-lock that found the lock held.
  template <class G>
  static TryLocked<G> would_block() {
    return core::Err(poison::TryLockError<G>::would_block());
  }

 private:
  template <class G>
  [[gnu::noinline]] static Locked<G> poisoned(G&& value) {
    return core::Err(poison::PoisonError<G>(std::forward<G>(value)));
  }

  Atomic<bool> failed_;
};

static_assert(sizeof(Poisoning) == 1);

class NoPoisoning {
 public:
  static constexpr bool POISONS = false;
  struct Note {};
  template <class G>
  using Locked = G;
  template <class G>
  using TryLocked = nonpoison::TryLockResult<G>;

  static constexpr Note note() noexcept { return {}; }
  constexpr void done(const Note&) const noexcept {}
  // Never poisoned: the waits' poison checks fold away.
  constexpr bool get() const noexcept { return false; }

  template <class G>
  G locked(G&& value) const noexcept {
    return std::forward<G>(value);
  }
  template <class G>
  TryLocked<G> try_locked(G&& value) const {
    return core::Ok(std::forward<G>(value));
  }
  template <class G>
  static TryLocked<G> would_block() {
    return core::Err(nonpoison::WouldBlock{});
  }
};

static_assert(std::is_empty_v<NoPoisoning> && std::is_empty_v<NoPoisoning::Note>);

}  // namespace vorx::sync::internal
