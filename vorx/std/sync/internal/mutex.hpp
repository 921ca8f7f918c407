// The one implementation of Mutex<T> behind both public mutexes; `P` is the
// poisoning policy (poison.hpp): Poisoning for sync::Mutex, NoPoisoning for
// sync::nonpoison::Mutex. Its guard is the exclusive guard of lock_core.hpp.
//
// Layout: the futex word, the policy (one flag byte, or nothing at all), the
// value.
#pragma once

#include "vorx/std/sync/internal/lock_core.hpp"
#include "vorx/std/sys/sync/sync.hpp"

namespace vorx::sync::internal {

template <class T, class P>
class Mutex;
template <class T, class P>
using MutexGuard = ExclusiveGuard<Mutex<T, P>, T, P>;

template <class T, class P>
class Mutex : public LockCore<sys::sync::Mutex, T, P> {
  using Core = LockCore<sys::sync::Mutex, T, P>;

 public:
  using Guard = MutexGuard<T, P>;
  using Core::Core;

  // Takes the lock, sleeping while another thread holds it. A poisoning
  // mutex that is poisoned still gives a working guard, on the error side.
  typename P::template Locked<Guard> lock() {
    // Noted before the wait: the thread's own panicking cannot change while
    // it waits, and the lock is then held for no longer than needed.
    const typename P::Note note = P::note();
    this->inner_.lock();
    return this->poison_.template locked<Guard>(Guard(*this, note));
  }

  // Takes the lock if it is free; otherwise WouldBlock, never waits.
  typename P::template TryLocked<Guard> try_lock() {
    const typename P::Note note = P::note();
    if (!this->inner_.try_lock()) return P::template would_block<Guard>();
    return this->poison_.template try_locked<Guard>(Guard(*this, note));
  }

  // "Mutex { data: 5, poisoned: false, .. }" ("Mutex { data: 5, .. }"
  // without poisoning); the data shows as <locked> while another guard holds
  // the lock.
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const requires Debuggable<T> {
    auto d = f.debug_struct("Mutex");
    if (this->inner_.try_lock()) {
      d.field("data", this->data_);
      this->inner_.unlock();
    } else {
      d.field_with("data", &write_locked);
    }
    if constexpr (P::POISONS) d.field("poisoned", this->poison_.get());
    return d.finish_non_exhaustive();
  }

 private:
  friend Guard;
  friend class Condvar;
  friend struct sys::sync::TestAccess;

  static constexpr bool RELEASE_NOEXCEPT = true;
  void release_exclusive() noexcept { this->inner_.unlock(); }
};

}  // namespace vorx::sync::internal
