// The one implementation of RwLock<T> and its write guard behind both public
// reader-writer locks; `P` is the poisoning policy (poison.hpp). The read
// guard is read_guard.hpp: readers never poison.
//
// Layout: the two futex words, the policy (one flag byte, or nothing at
// all), the value.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "vorx/core/result/result.hpp"
#include "vorx/core/result/result_ref.hpp"
#include "vorx/std/sync/internal/debug_support.hpp"
#include "vorx/std/sync/internal/poison.hpp"
#include "vorx/std/sync/internal/read_guard.hpp"
#include "vorx/std/sys/sync/sync.hpp"

namespace vorx::sync::detail {

template <class T, class P>
class RwLockWriteGuard;

template <class T, class P>
class RwLock {
 public:
  using ReadGuard = detail::ReadGuard<RwLock, T>;
  using WriteGuard = RwLockWriteGuard<T, P>;

  constexpr RwLock() requires std::is_default_constructible_v<T> : data_() {}
  constexpr explicit RwLock(T value) : data_(std::move(value)) {}
  template <class... A>
  constexpr explicit RwLock(std::in_place_t, A&&... args) : data_(std::forward<A>(args)...) {}
  RwLock(const RwLock&) = delete;
  RwLock& operator=(const RwLock&) = delete;

  // Takes a shared lock, sleeping while a writer holds or awaits the lock.
  // Panics with "too many active read locks on RwLock" past 0x3FFFFFFE
  // simultaneous readers.
  typename P::template Locked<ReadGuard> read() {
    inner_.read();
    return poison_.template locked<ReadGuard>(ReadGuard(*this));
  }
  typename P::template TryLocked<ReadGuard> try_read() {
    if (!inner_.try_read()) return P::template would_block<ReadGuard>();
    return poison_.template try_locked<ReadGuard>(ReadGuard(*this));
  }

  // Takes the exclusive lock, sleeping while anybody holds it.
  typename P::template Locked<WriteGuard> write() {
    const typename P::Note note = P::note();
    inner_.write();
    return poison_.template locked<WriteGuard>(WriteGuard(*this, note));
  }
  typename P::template TryLocked<WriteGuard> try_write() {
    const typename P::Note note = P::note();
    if (!inner_.try_write()) return P::template would_block<WriteGuard>();
    return poison_.template try_locked<WriteGuard>(WriteGuard(*this, note));
  }

  bool is_poisoned() const noexcept requires P::POISONS { return poison_.get(); }
  void clear_poison() noexcept requires P::POISONS { poison_.clear(); }

  typename P::template Locked<T&> get_mut() noexcept(!P::POISONS) {
    return poison_.template locked<T&>(data_);
  }
  typename P::template Locked<T> into_inner() && { return poison_.template locked<T>(std::move(data_)); }

  // "RwLock { data: 5, poisoned: false, .. }" ("RwLock { data: 5, .. }"
  // without poisoning); the data shows as <locked> while a writer holds the
  // lock.
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const requires Debuggable<T> {
    auto d = f.debug_struct("RwLock");
    if (inner_.try_read()) {
      d.field("data", data_);
      inner_.read_unlock();
    } else {
      d.field_with("data", &write_locked);
    }
    if constexpr (P::POISONS) d.field("poisoned", poison_.get());
    return d.finish_non_exhaustive();
  }

 private:
  friend ReadGuard;
  friend WriteGuard;
  friend struct sys::sync::TestAccess;

  mutable sys::sync::RwLock inner_;
  [[no_unique_address]] P poison_;
  T data_;
};

// Holds the exclusive lock; releasing the guard unlocks it.
template <class T, class P>
class [[nodiscard]] RwLockWriteGuard {
 public:
  RwLockWriteGuard(RwLockWriteGuard&& other) noexcept
      : lock_(std::exchange(other.lock_, nullptr)), note_(other.note_) {}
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
    lock_->poison_.done(note_);
    lock_->inner_.write_unlock();
  }

  T& operator*() const noexcept { return lock_->data_; }
  T* operator->() const noexcept { return &lock_->data_; }

  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const requires Debuggable<T> {
    return core::fmt::Debug<T>::fmt(lock_->data_, f);
  }
  core::fmt::Result fmt(core::fmt::Formatter& f) const requires Displayable<T> {
    return core::fmt::Display<T>::fmt(lock_->data_, f);
  }

 private:
  friend class RwLock<T, P>;
  RwLockWriteGuard(RwLock<T, P>& lock, typename P::Note note) noexcept : lock_(&lock), note_(note) {}

  RwLock<T, P>* lock_;
  [[no_unique_address]] typename P::Note note_;
};

}  // namespace vorx::sync::detail
