// nonpoison::Condvar: waits until another thread signals a change to data
// under a nonpoison::Mutex.
//
//   vorx::sync::nonpoison::Mutex<bool> ready{false};
//   vorx::sync::nonpoison::Condvar cv;
//   auto guard = ready.lock();
//   cv.wait_while(guard, [](bool& r) { return !r; });
//
// One 32-bit word; the waits take the guard by reference and leave it locked
// on return. Waits can return spuriously; test the condition in a loop.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/fmt/builders.hpp"
#include "vorx/core/fmt/builtin.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/time/duration.hpp"
#include "vorx/std/sync/wait_timeout_result.hpp"
#include "vorx/std/time/instant.hpp"
#include "vorx/std/sync/nonpoison/mutex.hpp"
#include "vorx/std/sys/sync/sync.hpp"

namespace vorx::sync::nonpoison::condvar {

using core::time::Duration;

class Condvar {
 public:
  constexpr Condvar() noexcept = default;
  Condvar(const Condvar&) = delete;
  Condvar& operator=(const Condvar&) = delete;

  // Releases the guard's mutex, sleeps until notified (or spuriously woken)
  // and re-takes the mutex.
  template <class T>
  void wait(mutex::MutexGuard<T>& guard) {
    inner_.wait(guard.lock_->inner_);
  }

  // Waits for as long as `condition(value)` is true.
  template <class T, class P>
  void wait_while(mutex::MutexGuard<T>& guard, P condition) {
    while (condition(guard.lock_->data_)) inner_.wait(guard.lock_->inner_);
  }

  // As `wait`, for at most `timeout`; says whether the time ran out.
  template <class T>
  WaitTimeoutResult wait_timeout(mutex::MutexGuard<T>& guard, Duration timeout) {
    return WaitTimeoutResult(!inner_.wait_timeout(guard.lock_->inner_, timeout));
  }

  // Waits for as long as `condition(value)` is true, but no longer than
  // `timeout` in all. Times out only with the condition still true.
  template <class T, class P>
  WaitTimeoutResult wait_timeout_while(mutex::MutexGuard<T>& guard, Duration timeout, P condition) {
    const time::Instant start = time::Instant::now();
    while (condition(guard.lock_->data_)) {
      Duration elapsed = start.elapsed();
      if (elapsed >= timeout) return WaitTimeoutResult(true);
      inner_.wait_timeout(guard.lock_->inner_, timeout - elapsed);
    }
    return WaitTimeoutResult(false);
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

}  // namespace vorx::sync::nonpoison::condvar

namespace vorx::sync::nonpoison {
using condvar::Condvar;
}
