// The one implementation of RwLock<T> behind both public reader-writer
// locks; `P` is the poisoning policy (poison.hpp). The write guard is the
// exclusive guard of lock_core.hpp; the read guard is read_guard.hpp:
// readers never poison.
//
// Layout: the two futex words, the policy (one flag byte, or nothing at
// all), the value.
#pragma once

#include "vorx/std/sync/internal/lock_core.hpp"
#include "vorx/std/sync/internal/read_guard.hpp"
#include "vorx/std/sys/sync/sync.hpp"

namespace vorx::sync::internal {

template <class T, class P>
class RwLock;
template <class T, class P>
using RwLockWriteGuard = ExclusiveGuard<RwLock<T, P>, T, P>;

template <class T, class P>
class RwLock : public LockCore<sys::sync::RwLock, T, P> {
  using Core = LockCore<sys::sync::RwLock, T, P>;

 public:
  using ReadGuard = internal::ReadGuard<RwLock, T>;
  using WriteGuard = RwLockWriteGuard<T, P>;
  using Core::Core;

  // Takes a shared lock, sleeping while a writer holds or awaits the lock.
  // Panics with "too many active read locks on RwLock" past 0x3FFFFFFE
  // simultaneous readers.
  typename P::template Locked<ReadGuard> read() {
    this->inner_.read();
    return this->poison_.template locked<ReadGuard>(ReadGuard(*this));
  }
  typename P::template TryLocked<ReadGuard> try_read() {
    if (!this->inner_.try_read()) return P::template would_block<ReadGuard>();
    return this->poison_.template try_locked<ReadGuard>(ReadGuard(*this));
  }

  // Takes the exclusive lock, sleeping while anybody holds it.
  typename P::template Locked<WriteGuard> write() {
    const typename P::Note note = P::note();
    this->inner_.write();
    return this->poison_.template locked<WriteGuard>(WriteGuard(*this, note));
  }
  typename P::template TryLocked<WriteGuard> try_write() {
    const typename P::Note note = P::note();
    if (!this->inner_.try_write()) return P::template would_block<WriteGuard>();
    return this->poison_.template try_locked<WriteGuard>(WriteGuard(*this, note));
  }

  // "RwLock { data: 5, poisoned: false, .. }" ("RwLock { data: 5, .. }"
  // without poisoning); the data shows as <locked> while a writer holds the
  // lock.
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const requires Debuggable<T> {
    auto d = f.debug_struct("RwLock");
    if (this->inner_.try_read()) {
      d.field("data", this->data_);
      this->inner_.read_unlock();
    } else {
      d.field_with("data", &write_locked);
    }
    if constexpr (P::POISONS) d.field("poisoned", this->poison_.get());
    return d.finish_non_exhaustive();
  }

 private:
  friend ReadGuard;
  friend WriteGuard;
  friend struct sys::sync::TestAccess;

  // A release can find the word in a state it must not be in, and panic.
  static constexpr bool RELEASE_NOEXCEPT = false;
  void release_exclusive() { this->inner_.write_unlock(); }
};

}  // namespace vorx::sync::internal
