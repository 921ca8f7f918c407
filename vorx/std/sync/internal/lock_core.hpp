// What a Mutex and a RwLock share: their words, the poisoning policy, the
// value, the ways to make one and to reach the value without locking, and
// the guard of an exclusive hold. `Inner` is the platform lock, `P` the
// poisoning policy (poison.hpp).
//
// Layout: the platform lock's words, the policy (one flag byte, or nothing
// at all), the value.
#pragma once

#include <type_traits>
#include <utility>

#include "vorx/core/base/construct.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/core/result/result_ref.hpp"
#include "vorx/std/sync/internal/debug_support.hpp"
#include "vorx/std/sync/internal/poison.hpp"

namespace vorx::sync::internal {

class Condvar;

template <class Inner, class T, class P>
class LockCore {
 public:
  constexpr LockCore() requires std::is_default_constructible_v<T> : data_() {}
  constexpr explicit LockCore(T value) : data_(std::move(value)) {}
  template <class... A>
  constexpr explicit LockCore(std::in_place_t, A&&... args) : data_(std::forward<A>(args)...) {}
  LockCore(const LockCore&) = delete;
  LockCore& operator=(const LockCore&) = delete;

  // A thread panicked while holding the lock exclusively.
  bool is_poisoned() const noexcept requires P::POISONS { return poison_.get(); }
  // Declares the data repaired: later acquisitions succeed again.
  void clear_poison() noexcept requires P::POISONS { poison_.clear(); }

  // The value through exclusive access to the lock: no locking needed.
  typename P::template Locked<T&> get_mut() noexcept(!P::POISONS) {
    return poison_.template locked<T&>(data_);
  }
  // The value, consuming the lock.
  typename P::template Locked<T> into_inner() && { return poison_.template locked<T>(std::move(data_)); }

 protected:
  mutable Inner inner_;
  [[no_unique_address]] P poison_;
  T data_;
};

// Holds a lock exclusively (a Mutex, or a RwLock for writing); releasing
// the guard unlocks it, poisoning a poisoning lock when the thread began
// panicking meanwhile. Move-only. `Lock` names the guard a friend and gives
// `release_exclusive` and whether it may panic (RELEASE_NOEXCEPT).
template <class Lock, class T, class P>
class [[nodiscard]] ExclusiveGuard : public GuardedForms<ExclusiveGuard<Lock, T, P>, T> {
 public:
  ExclusiveGuard(ExclusiveGuard&& other) noexcept
      : lock_(std::exchange(other.lock_, nullptr)), note_(other.note_) {}
  // Releases what this guard holds, then takes over `other`.
  ExclusiveGuard& operator=(ExclusiveGuard&& other) noexcept(false) {
    if (this != &other) {
      this->~ExclusiveGuard();
      ::vorx::core::construct_at(this, std::move(other));
    }
    return *this;
  }
  ~ExclusiveGuard() noexcept(Lock::RELEASE_NOEXCEPT) {
    if (lock_ == nullptr) return;
    lock_->poison_.done(note_);
    lock_->release_exclusive();
  }

  T& operator*() const noexcept { return lock_->data_; }
  T* operator->() const noexcept { return &lock_->data_; }

 private:
  friend Lock;
  friend class Condvar;

  ExclusiveGuard(Lock& lock, typename P::Note note) noexcept : lock_(&lock), note_(note) {}

  Lock* lock_;
  [[no_unique_address]] typename P::Note note_;
};

}  // namespace vorx::sync::internal
