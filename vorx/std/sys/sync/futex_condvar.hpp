// The futex condition variable: one 32-bit word, a wrapping notification
// counter that every notify increments.
//
// A waiter reads the counter while it still holds the mutex and sleeps only
// while the counter keeps that value, so a notify between its release of the
// mutex and its sleep is never lost. Spurious returns happen; callers
// re-check their condition. While the process has one thread nobody can be
// waiting: a notify only advances the counter, with a plain store.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/sync/atomic.hpp"
#include "vorx/std/sys/sync/futex.hpp"
#include "vorx/std/sys/sync/futex_mutex.hpp"
#include "vorx/std/sys/sync/single_threaded.hpp"

namespace vorx::sys::sync::condvar::futex {

using core::sync::MemoryOrder;

using core::Option;
using core::time::Duration;
using sync::futex::Futex;
using sync::mutex::futex::Mutex;

class Condvar {
 public:
  constexpr Condvar() noexcept : futex_(0) {}
  Condvar(const Condvar&) = delete;
  Condvar& operator=(const Condvar&) = delete;

  // Wakes one waiter (if any).
  void notify_one() noexcept {
    if (single_threaded()) {
      advance_alone();
      return;
    }
    futex_.fetch_add(1, MemoryOrder::relaxed);
    sync::futex::futex_wake(futex_);
  }

  // Wakes every waiter. They all contend for the mutex afterwards; none is
  // moved onto the mutex word.
  void notify_all() noexcept {
    if (single_threaded()) {
      advance_alone();
      return;
    }
    futex_.fetch_add(1, MemoryOrder::relaxed);
    sync::futex::futex_wake_all(futex_);
  }

  // Releases `mutex` (held by the caller), sleeps until notified (or
  // spuriously woken), and takes `mutex` again.
  VORX_API void wait(Mutex& mutex);

  // As `wait`, for at most `timeout`. False means the time ran out; a
  // notify, a spurious wake-up or an interrupted wait give true.
  VORX_API bool wait_timeout(Mutex& mutex, Duration timeout);

 private:
  friend struct sync::TestAccess;

  // The counter's step while this is the only thread.
  void advance_alone() noexcept {
    futex_.store(futex_.load(MemoryOrder::relaxed) + 1, MemoryOrder::relaxed);
  }

  // The common body of the waits.
  bool wait_optional_timeout(Mutex& mutex, Option<Duration> timeout);

  Futex futex_;
};

static_assert(sizeof(Condvar) == 4, "a condition variable is one 32-bit word");

}  // namespace vorx::sys::sync::condvar::futex
