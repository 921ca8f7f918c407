// RwLock<T>: many readers or one writer over a value, with poisoning.
//
//   vorx::sync::RwLock<Config> config{Config{}};
//   {
//     auto r = config.read().unwrap();    // shared: const access
//     use(r->name);
//   }
//   config.write().unwrap()->name = "x";  // exclusive
//
// Two 32-bit futex words, a one-byte poison flag, then the value; nothing
// allocated, constant-initialisable. Writers have priority: while a writer
// waits, new readers wait too. Only a writer that panics poisons the lock;
// read guards never do.
#pragma once

#include <memory>
#include <utility>

#include "vorx/core/result/result.hpp"
#include "vorx/std/sync/debug_support.hpp"
#include "vorx/std/sync/read_guard.hpp"
#include "vorx/core/result/result_ref.hpp"
#include "vorx/std/sync/poison/flag.hpp"
#include "vorx/std/sync/poison/poison_error.hpp"
#include "vorx/std/sys/sync/sync.hpp"

namespace vorx::sync::poison::rwlock {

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
  LockResult<RwLockReadGuard<T>> read() {
    inner_.read();
    return read_locked();
  }
  TryLockResult<RwLockReadGuard<T>> try_read() {
    if (!inner_.try_read()) return core::Err(TryLockError<RwLockReadGuard<T>>::would_block());
    return to_try(read_locked());
  }

  // Takes the exclusive lock, sleeping while anybody holds it.
  LockResult<RwLockWriteGuard<T>> write() {
    inner_.write();
    return RwLockWriteGuard<T>::make(*this);
  }
  TryLockResult<RwLockWriteGuard<T>> try_write() {
    if (!inner_.try_write()) return core::Err(TryLockError<RwLockWriteGuard<T>>::would_block());
    return to_try(RwLockWriteGuard<T>::make(*this));
  }

  bool is_poisoned() const noexcept { return poison_.get(); }
  void clear_poison() noexcept { poison_.clear(); }

  LockResult<T&> get_mut() { return map_result<T&>(poison_.get(), data_); }
  LockResult<T> into_inner() && { return map_result<T>(poison_.get(), std::move(data_)); }

  // "RwLock { data: 5, poisoned: false, .. }"; the data shows as <locked> while a writer
  // holds the lock.
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const requires detail::Debuggable<T> {
    auto d = f.debug_struct("RwLock");
    if (inner_.try_read()) {
      d.field("data", data_);
      inner_.read_unlock();
    } else {
      d.field_with("data", &detail::write_locked);
    }
    d.field("poisoned", poison_.get());
    return d.finish_non_exhaustive();
  }

 private:
  friend RwLockReadGuard<T>;
  friend class RwLockWriteGuard<T>;
  friend struct sys::sync::TestAccess;

  LockResult<RwLockReadGuard<T>> read_locked() {
    return map_result<RwLockReadGuard<T>>(poison_.get(), RwLockReadGuard<T>(*this));
  }
  template <class G>
  static TryLockResult<G> to_try(LockResult<G>&& locked) {
    if (locked.is_err()) return core::Err(TryLockError<G>(std::move(locked.error())));
    return core::Ok(std::move(locked.value()));
  }

  mutable sys::sync::RwLock inner_;
  Flag poison_;
  T data_;
};


// Holds the exclusive lock; releasing the guard unlocks it.
template <class T>
class [[nodiscard]] RwLockWriteGuard {
 public:
  RwLockWriteGuard(RwLockWriteGuard&& other) noexcept
      : lock_(std::exchange(other.lock_, nullptr)), poison_(other.poison_) {}
  // Releases what this guard holds, then takes over `other`.
  RwLockWriteGuard& operator=(RwLockWriteGuard&& other) noexcept(false) {
    if (this != &other) {
      this->~RwLockWriteGuard();
      std::construct_at(this, std::move(other));
    }
    return *this;
  }
  ~RwLockWriteGuard() noexcept(false) {
    if (lock_ == nullptr) return;
    lock_->poison_.done(poison_);
    lock_->inner_.write_unlock();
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
  RwLockWriteGuard(RwLock<T>& lock, Guard poison) noexcept : lock_(&lock), poison_(poison) {}

  static LockResult<RwLockWriteGuard> make(RwLock<T>& lock) {
    return map_result<RwLockWriteGuard>(lock.poison_.get(),
                                        RwLockWriteGuard(lock, Flag::guard_note()));
  }

  RwLock<T>* lock_;
  Guard poison_;
};

}  // namespace vorx::sync::poison::rwlock

namespace vorx::sync::poison {
using rwlock::RwLock;
using rwlock::RwLockReadGuard;
using rwlock::RwLockWriteGuard;
}  // namespace vorx::sync::poison
