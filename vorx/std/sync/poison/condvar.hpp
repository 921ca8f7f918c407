// Condvar: waits until another thread signals a change to data under a Mutex.
//
//   vorx::sync::Mutex<bool> ready{false};
//   vorx::sync::Condvar cv;
//   // waiter:
//   auto guard = cv.wait_while(ready.lock().unwrap(), [](bool& r) { return !r; }).unwrap();
//   // notifier:
//   *ready.lock().unwrap() = true;
//   cv.notify_one();
//
// One 32-bit word; nothing allocated, constant-initialisable. Waits can
// return spuriously, so test the condition in a loop (or use wait_while).
// A wait reports the mutex's poisoning as `lock` does.
#pragma once

#include <utility>

#include "vorx/core/base/export.hpp"
#include "vorx/core/fmt/builders.hpp"
#include "vorx/core/fmt/builtin.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/time/duration.hpp"
#include "vorx/std/sync/wait_timeout_result.hpp"
#include "vorx/std/time/instant.hpp"
#include "vorx/std/sync/poison/mutex.hpp"
#include "vorx/std/sys/sync/sync.hpp"

namespace vorx::sync::poison::condvar {

using core::time::Duration;

class Condvar {
 public:
  constexpr Condvar() noexcept = default;
  Condvar(const Condvar&) = delete;
  Condvar& operator=(const Condvar&) = delete;

  // Releases the guard's mutex, sleeps until notified (or spuriously woken)
  // and re-takes the mutex; the guard comes back, poisoned or not.
  template <class T>
  LockResult<mutex::MutexGuard<T>> wait(mutex::MutexGuard<T> guard) {
    mutex::Mutex<T>& lock = *guard.lock_;
    inner_.wait(lock.inner_);
    return map_result<mutex::MutexGuard<T>>(lock.poison_.get(), std::move(guard));
  }

  // Waits for as long as `condition(value)` is true.
  template <class T, class P>
  LockResult<mutex::MutexGuard<T>> wait_while(mutex::MutexGuard<T> guard, P condition) {
    mutex::Mutex<T>& lock = *guard.lock_;
    while (condition(lock.data_)) {
      inner_.wait(lock.inner_);
      if (lock.poison_.get()) break;
    }
    return map_result<mutex::MutexGuard<T>>(lock.poison_.get(), std::move(guard));
  }

  // As `wait`, for at most `timeout`. The flag says whether the time ran
  // out; a notify or a spurious wake-up gives false.
  template <class T>
  LockResult<std::pair<mutex::MutexGuard<T>, WaitTimeoutResult>> wait_timeout(
      mutex::MutexGuard<T> guard, Duration timeout) {
    mutex::Mutex<T>& lock = *guard.lock_;
    const bool woken = inner_.wait_timeout(lock.inner_, timeout);
    return map_result(lock.poison_.get(), std::pair<mutex::MutexGuard<T>, WaitTimeoutResult>(
                                              std::move(guard), WaitTimeoutResult(!woken)));
  }

  // Waits for as long as `condition(value)` is true, but no longer than
  // `timeout` in all. Times out only with the condition still true.
  template <class T, class P>
  LockResult<std::pair<mutex::MutexGuard<T>, WaitTimeoutResult>> wait_timeout_while(
      mutex::MutexGuard<T> guard, Duration timeout, P condition) {
    mutex::Mutex<T>& lock = *guard.lock_;
    const time::Instant start = time::Instant::now();
    bool timed_out = false;
    while (condition(lock.data_)) {
      Duration elapsed = start.elapsed();
      if (elapsed >= timeout) {
        timed_out = true;
        break;
      }
      inner_.wait_timeout(lock.inner_, timeout - elapsed);
      if (lock.poison_.get()) break;
    }
    return map_result(lock.poison_.get(), std::pair<mutex::MutexGuard<T>, WaitTimeoutResult>(
                                              std::move(guard), WaitTimeoutResult(timed_out)));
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

  sys::sync::Condvar inner_;
};

static_assert(sizeof(Condvar) == 4, "a condition variable is one 32-bit word");

}  // namespace vorx::sync::poison::condvar

namespace vorx::sync::poison {
using condvar::Condvar;
}
