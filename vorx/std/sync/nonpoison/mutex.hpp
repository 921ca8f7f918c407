// nonpoison::Mutex<T>: mutual exclusion over a value, without poisoning.
//
//   vorx::sync::nonpoison::Mutex<int> counter{0};
//   *counter.lock() += 1;
//
// One 32-bit futex word and the value; nothing allocated, constant-
// initialisable. A panic while holding the guard leaves the data as it is:
// use this where half-finished updates cannot hurt (or are repaired anyway).
#pragma once

#include <memory>
#include <utility>

#include "vorx/core/result/result.hpp"
#include "vorx/core/result/result_ref.hpp"
#include "vorx/std/sync/debug_support.hpp"
#include "vorx/std/sync/nonpoison/would_block.hpp"
#include "vorx/std/sys/sync/sync.hpp"

namespace vorx::sync::nonpoison::condvar {
class Condvar;
}

namespace vorx::sync::nonpoison::mutex {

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

  // Takes the lock, sleeping while another thread holds it.
  MutexGuard<T> lock() {
    inner_.lock();
    return MutexGuard<T>(*this);
  }
  // Takes the lock if it is free; WouldBlock otherwise.
  TryLockResult<MutexGuard<T>> try_lock() {
    if (!inner_.try_lock()) return core::Err(WouldBlock{});
    return core::Ok(MutexGuard<T>(*this));
  }

  // The value through exclusive access to the mutex.
  T& get_mut() noexcept { return data_; }
  T into_inner() && { return std::move(data_); }

  // "Mutex { data: 5, .. }"; the data shows as <locked> while held.
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const requires detail::Debuggable<T> {
    auto d = f.debug_struct("Mutex");
    if (inner_.try_lock()) {
      d.field("data", data_);
      inner_.unlock();
    } else {
      d.field_with("data", &detail::write_locked);
    }
    return d.finish_non_exhaustive();
  }

 private:
  friend class MutexGuard<T>;
  friend class condvar::Condvar;
  friend struct sys::sync::TestAccess;

  mutable sys::sync::Mutex inner_;
  T data_;
};

// Holds a Mutex locked; releasing the guard unlocks it. Move-only.
template <class T>
class [[nodiscard]] MutexGuard {
 public:
  MutexGuard(MutexGuard&& other) noexcept : lock_(std::exchange(other.lock_, nullptr)) {}
  // Releases what this guard holds, then takes over `other`.
  MutexGuard& operator=(MutexGuard&& other) {
    if (this != &other) {
      this->~MutexGuard();
      std::construct_at(this, std::move(other));
    }
    return *this;
  }
  ~MutexGuard() {
    if (lock_ != nullptr) lock_->inner_.unlock();
  }

  T& operator*() const noexcept { return lock_->data_; }
  T* operator->() const noexcept { return &lock_->data_; }

  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const requires detail::Debuggable<T> {
    return core::fmt::Debug<T>::fmt(lock_->data_, f);
  }
  core::fmt::Result fmt(core::fmt::Formatter& f) const requires detail::Displayable<T> {
    return core::fmt::Display<T>::fmt(lock_->data_, f);
  }

 private:
  friend class Mutex<T>;
  friend class condvar::Condvar;
  explicit MutexGuard(Mutex<T>& lock) noexcept : lock_(&lock) {}

  Mutex<T>* lock_;
};

}  // namespace vorx::sync::nonpoison::mutex

namespace vorx::sync::nonpoison {
using mutex::Mutex;
using mutex::MutexGuard;
}  // namespace vorx::sync::nonpoison
