// ReentrantLock<T>: a lock that the thread holding it may take again.
//
//   static vorx::sync::ReentrantLock<Stream> out{Stream{}};
//   auto outer = out.lock();
//   auto inner = out.lock();   // same thread: nests, does not block
//
// The guards give const access only, since several may exist at once on the
// owning thread. Other threads block until the owner has released every
// guard. Re-entry costs two relaxed loads and a plain increment.
#pragma once

#include <limits>
#include <source_location>
#include <utility>

#include "vorx/core/base/construct.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/panicking/location.hpp"
#include "vorx/core/panicking/panicking.hpp"
#include "vorx/core/sync/atomic.hpp"
#include "vorx/std/sync/internal/debug_support.hpp"
#include "vorx/std/sys/sync/sync.hpp"
#include "vorx/std/thread/id/current_id.hpp"

namespace vorx::sync::reentrant_lock {

using core::panicking::Location;

template <class T>
class ReentrantLockGuard;

template <class T>
class ReentrantLock {
 public:
  constexpr ReentrantLock() requires std::is_default_constructible_v<T> : data_() {}
  constexpr explicit ReentrantLock(T value) : data_(std::move(value)) {}
  template <class... A>
  constexpr explicit ReentrantLock(std::in_place_t, A&&... args) : data_(std::forward<A>(args)...) {}
  ReentrantLock(const ReentrantLock&) = delete;
  ReentrantLock& operator=(const ReentrantLock&) = delete;

  // Takes the lock, or nests when this thread already holds it. Panics with
  // "lock count overflow in reentrant mutex" after 4294967295 nested guards
  // (and leaves the lock as it was).
  ReentrantLockGuard<T> lock(core::panicking::SourceLocation here = core::panicking::SourceLocation::current()) const {
    const u64 me = thread::current_id().as_u64();
    // Only this thread stores its own id here, so seeing it means owning.
    if (owner_.load(core::sync::MemoryOrder::relaxed) == me) {
      if (lock_count_ == std::numeric_limits<u32>::max())
        core::panicking::panic("lock count overflow in reentrant mutex", Location::caller(here));
      ++lock_count_;
    } else {
      mutex_.lock();
      owner_.store(me, core::sync::MemoryOrder::relaxed);
      lock_count_ = 1;
    }
    return ReentrantLockGuard<T>(*this);
  }

  // As `lock`, but returns no guard instead of blocking on another owner or
  // overflowing the count.
  Option<ReentrantLockGuard<T>> try_lock() const {
    const u64 me = thread::current_id().as_u64();
    if (owner_.load(core::sync::MemoryOrder::relaxed) == me) {
      if (lock_count_ == std::numeric_limits<u32>::max()) return None;
      ++lock_count_;
    } else {
      if (!mutex_.try_lock()) return None;
      owner_.store(me, core::sync::MemoryOrder::relaxed);
      lock_count_ = 1;
    }
    return Some(ReentrantLockGuard<T>(*this));
  }

  T& get_mut() noexcept { return data_; }
  T into_inner() && { return std::move(data_); }

  // "ReentrantLock { data: 5, .. }"; the data shows as <locked> while
  // another thread owns the lock.
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const requires internal::Debuggable<T> {
    auto d = f.debug_struct("ReentrantLock");
    Option<ReentrantLockGuard<T>> guard = try_lock();
    if (guard.is_some()) d.field("data", data_);
    else d.field_with("data", &internal::write_locked);
    return d.finish_non_exhaustive();
  }

 private:
  friend class ReentrantLockGuard<T>;
  friend struct sys::sync::TestAccess;

  void unlock() const noexcept {
    if (--lock_count_ == 0) {
      owner_.store(0, core::sync::MemoryOrder::relaxed);
      mutex_.unlock();
    }
  }

  // The lock state changes under shared access; only the data is const.
  mutable core::sync::Atomic<u64> owner_{0};
  mutable sys::sync::Mutex mutex_;
  mutable u32 lock_count_ = 0;
  T data_;
};

// One nested hold of a ReentrantLock; releasing the last one unlocks it.
template <class T>
class [[nodiscard]] ReentrantLockGuard {
 public:
  ReentrantLockGuard(ReentrantLockGuard&& other) noexcept
      : lock_(std::exchange(other.lock_, nullptr)) {}
  // Releases what this guard holds, then takes over `other`.
  ReentrantLockGuard& operator=(ReentrantLockGuard&& other) {
    if (this != &other) {
      this->~ReentrantLockGuard();
      ::vorx::core::construct_at(this, std::move(other));
    }
    return *this;
  }
  ~ReentrantLockGuard() {
    if (lock_ != nullptr) lock_->unlock();
  }

  const T& operator*() const noexcept { return lock_->data_; }
  const T* operator->() const noexcept { return &lock_->data_; }

  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const requires internal::Debuggable<T> {
    return core::fmt::Debug<T>::fmt(lock_->data_, f);
  }
  core::fmt::Result fmt(core::fmt::Formatter& f) const requires internal::Displayable<T> {
    return core::fmt::Display<T>::fmt(lock_->data_, f);
  }

 private:
  friend class ReentrantLock<T>;
  explicit ReentrantLockGuard(const ReentrantLock<T>& lock) noexcept : lock_(&lock) {}

  const ReentrantLock<T>* lock_;
};

}  // namespace vorx::sync::reentrant_lock

namespace vorx::sync {
using reentrant_lock::ReentrantLock;
using reentrant_lock::ReentrantLockGuard;
}  // namespace vorx::sync
