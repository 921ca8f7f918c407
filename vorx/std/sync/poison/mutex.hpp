// Mutex<T>: mutual exclusion over a value, with poisoning.
//
//   vorx::sync::Mutex<int> counter{0};
//   {
//     auto guard = counter.lock().unwrap();
//     *guard += 1;
//   }  // released here
//
// The lock is one 32-bit futex word followed by a one-byte poison flag and
// the value; it allocates nothing, can be constant-initialised in a static,
// and needs no destructor beyond the value's. A thread that panics while
// holding the guard poisons the mutex: later acquisitions still succeed but
// report it through PoisonError.
#pragma once

#include <memory>
#include <utility>

#include "vorx/core/result/result.hpp"
#include "vorx/core/result/result_ref.hpp"
#include "vorx/std/sync/debug_support.hpp"
#include "vorx/std/sync/poison/flag.hpp"
#include "vorx/std/sync/poison/poison_error.hpp"
#include "vorx/std/sys/sync/sync.hpp"

namespace vorx::sync::poison::condvar {
class Condvar;
}

namespace vorx::sync::poison::mutex {

template <class T>
class MutexGuard;

template <class T>
class Mutex {
 public:
  constexpr Mutex() requires std::is_default_constructible_v<T> : data_() {}
  constexpr explicit Mutex(T value) : data_(std::move(value)) {}
  template <class... A>
  constexpr explicit Mutex(std::in_place_t, A&&... args) : data_(std::forward<A>(args)...) {}
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  // Takes the lock, sleeping while another thread holds it. The error side
  // (the mutex is poisoned) still carries a working guard.
  LockResult<MutexGuard<T>> lock() {
    inner_.lock();
    return MutexGuard<T>::make(*this);
  }

  // Takes the lock if it is free; otherwise WouldBlock, never waits.
  TryLockResult<MutexGuard<T>> try_lock() {
    if (!inner_.try_lock()) return core::Err(TryLockError<MutexGuard<T>>::would_block());
    LockResult<MutexGuard<T>> locked = MutexGuard<T>::make(*this);
    if (locked.is_err())
      return core::Err(TryLockError<MutexGuard<T>>(std::move(locked.error())));
    return core::Ok(std::move(locked.value()));
  }

  // A thread panicked while holding the lock.
  bool is_poisoned() const noexcept { return poison_.get(); }
  // Declares the data repaired: later acquisitions succeed again.
  void clear_poison() noexcept { poison_.clear(); }

  // The value through exclusive access to the mutex: no locking needed.
  LockResult<T&> get_mut() { return map_result<T&>(poison_.get(), data_); }
  // The value, consuming the mutex.
  LockResult<T> into_inner() && { return map_result<T>(poison_.get(), std::move(data_)); }

  // "Mutex { data: 5, poisoned: false, .. }"; the data shows as <locked>
  // while another guard holds the lock.
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const requires detail::Debuggable<T> {
    auto d = f.debug_struct("Mutex");
    if (inner_.try_lock()) {
      d.field("data", data_);
      inner_.unlock();
    } else {
      d.field_with("data", &detail::write_locked);
    }
    d.field("poisoned", poison_.get());
    return d.finish_non_exhaustive();
  }

 private:
  friend class MutexGuard<T>;
  friend class condvar::Condvar;
  friend struct sys::sync::TestAccess;

  mutable sys::sync::Mutex inner_;
  Flag poison_;
  T data_;
};

// Holds a Mutex locked; releasing the guard unlocks it. Move-only.
template <class T>
class [[nodiscard]] MutexGuard {
 public:
  MutexGuard(MutexGuard&& other) noexcept
      : lock_(std::exchange(other.lock_, nullptr)), poison_(other.poison_) {}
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
    lock_->poison_.done(poison_);
    lock_->inner_.unlock();
  }

  T& operator*() const noexcept { return lock_->data_; }
  T* operator->() const noexcept { return &lock_->data_; }

  // The guarded value's own forms.
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const requires detail::Debuggable<T> {
    return core::fmt::Debug<T>::fmt(lock_->data_, f);
  }
  core::fmt::Result fmt(core::fmt::Formatter& f) const requires detail::Displayable<T> {
    return core::fmt::Display<T>::fmt(lock_->data_, f);
  }

 private:
  friend class Mutex<T>;
  friend class condvar::Condvar;

  MutexGuard(Mutex<T>& lock, Guard poison) noexcept : lock_(&lock), poison_(poison) {}

  // The guard for a lock just taken, as success or (poisoned) error.
  static LockResult<MutexGuard> make(Mutex<T>& lock) {
    return map_result<MutexGuard>(lock.poison_.get(), MutexGuard(lock, Flag::guard_note()));
  }

  Mutex<T>* lock_;
  Guard poison_;
};

}  // namespace vorx::sync::poison::mutex

namespace vorx::sync::poison {
using mutex::Mutex;
using mutex::MutexGuard;
}  // namespace vorx::sync::poison
