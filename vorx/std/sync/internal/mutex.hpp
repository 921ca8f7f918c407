// The one implementation of Mutex<T> and its guard behind both public
// mutexes; `P` is the poisoning policy (poison.hpp): Poisoning for
// sync::Mutex, NoPoisoning for sync::nonpoison::Mutex.
//
// Layout: the futex word, the policy (one flag byte, or nothing at all), the
// value.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "vorx/core/result/result.hpp"
#include "vorx/core/result/result_ref.hpp"
#include "vorx/std/sync/internal/debug_support.hpp"
#include "vorx/std/sync/internal/poison.hpp"
#include "vorx/std/sys/sync/sync.hpp"

namespace vorx::sync::detail {

class Condvar;
template <class T, class P>
class MutexGuard;

template <class T, class P>
class Mutex {
 public:
  using Guard = MutexGuard<T, P>;

  constexpr Mutex() requires std::is_default_constructible_v<T> : data_() {}
  constexpr explicit Mutex(T value) : data_(std::move(value)) {}
  template <class... A>
  constexpr explicit Mutex(std::in_place_t, A&&... args) : data_(std::forward<A>(args)...) {}
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  // Takes the lock, sleeping while another thread holds it. A poisoning
  // mutex that is poisoned still gives a working guard, on the error side.
  typename P::template Locked<Guard> lock() {
    // Noted before the wait: the thread's own panicking cannot change while
    // it waits, and the lock is then held for no longer than needed.
    const typename P::Note note = P::note();
    inner_.lock();
    return poison_.template locked<Guard>(Guard(*this, note));
  }

  // Takes the lock if it is free; otherwise WouldBlock, never waits.
  typename P::template TryLocked<Guard> try_lock() {
    const typename P::Note note = P::note();
    if (!inner_.try_lock()) return P::template would_block<Guard>();
    return poison_.template try_locked<Guard>(Guard(*this, note));
  }

  // A thread panicked while holding the lock.
  bool is_poisoned() const noexcept requires P::POISONS { return poison_.get(); }
  // Declares the data repaired: later acquisitions succeed again.
  void clear_poison() noexcept requires P::POISONS { poison_.clear(); }

  // The value through exclusive access to the mutex: no locking needed.
  typename P::template Locked<T&> get_mut() noexcept(!P::POISONS) {
    return poison_.template locked<T&>(data_);
  }
  // The value, consuming the mutex.
  typename P::template Locked<T> into_inner() && { return poison_.template locked<T>(std::move(data_)); }

  // "Mutex { data: 5, poisoned: false, .. }" ("Mutex { data: 5, .. }"
  // without poisoning); the data shows as <locked> while another guard holds
  // the lock.
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const requires Debuggable<T> {
    auto d = f.debug_struct("Mutex");
    if (inner_.try_lock()) {
      d.field("data", data_);
      inner_.unlock();
    } else {
      d.field_with("data", &write_locked);
    }
    if constexpr (P::POISONS) d.field("poisoned", poison_.get());
    return d.finish_non_exhaustive();
  }

 private:
  friend Guard;
  friend class Condvar;
  friend struct sys::sync::TestAccess;

  mutable sys::sync::Mutex inner_;
  [[no_unique_address]] P poison_;
  T data_;
};

// Holds a Mutex locked; releasing the guard unlocks it. Move-only.
template <class T, class P>
class [[nodiscard]] MutexGuard {
 public:
  MutexGuard(MutexGuard&& other) noexcept
      : lock_(std::exchange(other.lock_, nullptr)), note_(other.note_) {}
  // Releases what this guard holds, then takes over `other`.
  MutexGuard& operator=(MutexGuard&& other) {
    if (this != &other) {
      this->~MutexGuard();
      std::construct_at(this, std::move(other));
    }
    return *this;
  }
  ~MutexGuard() {
    if (lock_ == nullptr) return;
    lock_->poison_.done(note_);
    lock_->inner_.unlock();
  }

  T& operator*() const noexcept { return lock_->data_; }
  T* operator->() const noexcept { return &lock_->data_; }

  // The guarded value's own forms.
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const requires Debuggable<T> {
    return core::fmt::Debug<T>::fmt(lock_->data_, f);
  }
  core::fmt::Result fmt(core::fmt::Formatter& f) const requires Displayable<T> {
    return core::fmt::Display<T>::fmt(lock_->data_, f);
  }

 private:
  friend class Mutex<T, P>;
  friend class Condvar;

  MutexGuard(Mutex<T, P>& lock, typename P::Note note) noexcept : lock_(&lock), note_(note) {}

  Mutex<T, P>* lock_;
  [[no_unique_address]] typename P::Note note_;
};

}  // namespace vorx::sync::detail
