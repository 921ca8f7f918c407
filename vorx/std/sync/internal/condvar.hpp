// The one condition variable behind both public names: sync::Condvar and
// sync::nonpoison::Condvar are this class.
//
// It waits with either mutex's guard. A poisoning guard is taken by value and
// comes back in a LockResult, which reports the mutex's poisoning as `lock`
// does; a non-poisoning guard is taken by reference and is locked again on
// return. The waiting loops are written once for both.
//
// One 32-bit word; nothing allocated, constant-initialisable. Waits can
// return spuriously, so test the condition in a loop (or use wait_while).
#pragma once

#include <utility>

#include "vorx/core/base/export.hpp"
#include "vorx/core/fmt/builders.hpp"
#include "vorx/core/fmt/builtin.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/time/duration.hpp"
#include "vorx/std/sync/internal/mutex.hpp"
#include "vorx/std/sync/wait_timeout_result.hpp"
#include "vorx/std/sys/sync/sync.hpp"
#include "vorx/std/time/instant.hpp"

namespace vorx::sync::internal {

using core::time::Duration;
using poison::LockResult;

class Condvar {
 public:
  template <class T>
  using PoisonGuard = MutexGuard<T, Poisoning>;
  template <class T>
  using Guard = MutexGuard<T, NoPoisoning>;

  constexpr Condvar() noexcept = default;
  Condvar(const Condvar&) = delete;
  Condvar& operator=(const Condvar&) = delete;

  // Releases the guard's mutex, sleeps until notified (or spuriously woken)
  // and re-takes the mutex; the guard comes back, poisoned or not.
  template <class T>
  LockResult<PoisonGuard<T>> wait(PoisonGuard<T> guard) {
    inner_.wait(guard.lock_->inner_);
    return poisoned(std::move(guard));
  }
  template <class T>
  void wait(Guard<T>& guard) {
    inner_.wait(guard.lock_->inner_);
  }

  // Waits for as long as `condition(value)` is true.
  template <class T, class F>
  LockResult<PoisonGuard<T>> wait_while(PoisonGuard<T> guard, F condition) {
    wait_while_on(*guard.lock_, condition);
    return poisoned(std::move(guard));
  }
  template <class T, class F>
  void wait_while(Guard<T>& guard, F condition) {
    wait_while_on(*guard.lock_, condition);
  }

  // As `wait`, for at most `timeout`. The flag says whether the time ran
  // out; a notify or a spurious wake-up gives false.
  template <class T>
  LockResult<std::pair<PoisonGuard<T>, WaitTimeoutResult>> wait_timeout(PoisonGuard<T> guard,
                                                                        Duration timeout) {
    const bool woken = inner_.wait_timeout(guard.lock_->inner_, timeout);
    return poisoned(std::move(guard), WaitTimeoutResult(!woken));
  }
  template <class T>
  WaitTimeoutResult wait_timeout(Guard<T>& guard, Duration timeout) {
    return WaitTimeoutResult(!inner_.wait_timeout(guard.lock_->inner_, timeout));
  }

  // Waits for as long as `condition(value)` is true, but no longer than
  // `timeout` in all. Times out only with the condition still true.
  template <class T, class F>
  LockResult<std::pair<PoisonGuard<T>, WaitTimeoutResult>> wait_timeout_while(
      PoisonGuard<T> guard, Duration timeout, F condition) {
    const bool timed_out = wait_timeout_while_on(*guard.lock_, timeout, condition);
    return poisoned(std::move(guard), WaitTimeoutResult(timed_out));
  }
  template <class T, class F>
  WaitTimeoutResult wait_timeout_while(Guard<T>& guard, Duration timeout, F condition) {
    return WaitTimeoutResult(wait_timeout_while_on(*guard.lock_, timeout, condition));
  }

  // Wakes one waiting thread.
  VORX_API void notify_one() noexcept;
  // Wakes every waiting thread.
  VORX_API void notify_all() noexcept;

  // "Condvar { .. }"
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const {
    return f.debug_struct("Condvar").finish_non_exhaustive();
  }

 private:
  friend struct sys::sync::TestAccess;

  // A poisoned mutex ends the waiting at once: its waiter is told.
  template <class T, class P, class F>
  void wait_while_on(Mutex<T, P>& lock, F& condition) {
    while (condition(lock.data_)) {
      inner_.wait(lock.inner_);
      if (lock.poison_.get()) break;
    }
  }
  // Whether the time ran out.
  template <class T, class P, class F>
  bool wait_timeout_while_on(Mutex<T, P>& lock, Duration timeout, F& condition) {
    const time::Instant start = time::Instant::now();
    while (condition(lock.data_)) {
      const Duration elapsed = start.elapsed();
      if (elapsed >= timeout) return true;
      inner_.wait_timeout(lock.inner_, timeout - elapsed);
      if (lock.poison_.get()) break;
    }
    return false;
  }

  // The guard back as the result of a wait on a poisoning mutex.
  template <class T>
  static LockResult<PoisonGuard<T>> poisoned(PoisonGuard<T>&& guard) {
    const bool poisoned = guard.lock_->poison_.get();
    return map_result<PoisonGuard<T>>(poisoned, std::move(guard));
  }
  template <class T>
  static LockResult<std::pair<PoisonGuard<T>, WaitTimeoutResult>> poisoned(PoisonGuard<T>&& guard,
                                                                           WaitTimeoutResult timed_out) {
    const bool poisoned = guard.lock_->poison_.get();
    return map_result(poisoned, std::pair<PoisonGuard<T>, WaitTimeoutResult>(std::move(guard), timed_out));
  }

  sys::sync::Condvar inner_;
};

static_assert(sizeof(Condvar) == 4, "a condition variable is one 32-bit word");

}  // namespace vorx::sync::internal
