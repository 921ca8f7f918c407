// nonpoison::RwLock<T>: many readers or one writer over a value, without
// poisoning.
//
//   static vorx::sync::nonpoison::RwLock<Hook> hook;
//   hook.read()->run();
//   *hook.write() = Hook{...};
//
// Two 32-bit futex words and the value; nothing allocated, constant-
// initialisable. Writers have priority over new readers.
#pragma once

#include <memory>
#include <utility>

#include "vorx/core/result/result.hpp"
#include "vorx/std/sync/debug_support.hpp"
#include "vorx/std/sync/read_guard.hpp"
#include "vorx/core/result/result_ref.hpp"
#include "vorx/std/sync/nonpoison/would_block.hpp"
#include "vorx/std/sys/sync/sync.hpp"

namespace vorx::sync::nonpoison::rwlock {

template <class T>
class RwLock;
// Holds a shared lock; releasing the guard unlocks it. Gives const access.
template <class T>
using RwLockReadGuard = detail::ReadGuard<RwLock<T>, T>;
template <class T>
class RwLockWriteGuard;

template <class T>
class RwLock {
 public:
  constexpr RwLock() requires std::is_default_constructible_v<T> : data_() {}
  constexpr explicit RwLock(T value) : data_(std::move(value)) {}
  template <class... A>
  constexpr explicit RwLock(std::in_place_t, A&&... args) : data_(std::forward<A>(args)...) {}
  RwLock(const RwLock&) = delete;
  RwLock& operator=(const RwLock&) = delete;

  // Takes a shared lock, sleeping while a writer holds or awaits the lock.
  // Panics with "too many active read locks on RwLock" past 0x3FFFFFFE
  // simultaneous readers.
  RwLockReadGuard<T> read() {
    inner_.read();
    return RwLockReadGuard<T>(*this);
  }
  TryLockResult<RwLockReadGuard<T>> try_read() {
    if (!inner_.try_read()) return core::Err(WouldBlock{});
    return core::Ok(RwLockReadGuard<T>(*this));
  }

  // Takes the exclusive lock, sleeping while anybody holds it.
  RwLockWriteGuard<T> write() {
    inner_.write();
    return RwLockWriteGuard<T>(*this);
  }
  TryLockResult<RwLockWriteGuard<T>> try_write() {
    if (!inner_.try_write()) return core::Err(WouldBlock{});
    return core::Ok(RwLockWriteGuard<T>(*this));
  }

  T& get_mut() noexcept { return data_; }
  T into_inner() && { return std::move(data_); }

  // "RwLock { data: 5, .. }"; the data shows as <locked> while a writer
  // holds the lock.
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const requires detail::Debuggable<T> {
    auto d = f.debug_struct("RwLock");
    if (inner_.try_read()) {
      d.field("data", data_);
      inner_.read_unlock();
    } else {
      d.field_with("data", &detail::write_locked);
    }
    return d.finish_non_exhaustive();
  }

 private:
  friend RwLockReadGuard<T>;
  friend class RwLockWriteGuard<T>;
  friend struct sys::sync::TestAccess;

  mutable sys::sync::RwLock inner_;
  T data_;
};


// Holds the exclusive lock.
template <class T>
class [[nodiscard]] RwLockWriteGuard {
 public:
  RwLockWriteGuard(RwLockWriteGuard&& other) noexcept
      : lock_(std::exchange(other.lock_, nullptr)) {}
  // Releases what this guard holds, then takes over `other`.
  RwLockWriteGuard& operator=(RwLockWriteGuard&& other) noexcept(false) {
    if (this != &other) {
      this->~RwLockWriteGuard();
      std::construct_at(this, std::move(other));
    }
    return *this;
  }
  ~RwLockWriteGuard() noexcept(false) {
    if (lock_ != nullptr) lock_->inner_.write_unlock();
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
  friend class RwLock<T>;
  explicit RwLockWriteGuard(RwLock<T>& lock) noexcept : lock_(&lock) {}

  RwLock<T>* lock_;
};

}  // namespace vorx::sync::nonpoison::rwlock

namespace vorx::sync::nonpoison {
using rwlock::RwLock;
using rwlock::RwLockReadGuard;
using rwlock::RwLockWriteGuard;
}  // namespace vorx::sync::nonpoison
