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
#include "vorx/std/sync/poison/mutex.hpp"
#include "vorx/std/sys/sync/condvar/futex.hpp"

namespace vorx::sync::poison::condvar {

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

  // Wakes one waiting thread.
  VORX_API void notify_one() noexcept;
  // Wakes every waiting thread.
  VORX_API void notify_all() noexcept;

 private:
  friend struct sys::sync::TestAccess;

  sys::sync::condvar::futex::Condvar inner_;
};

static_assert(sizeof(Condvar) == 4, "a condition variable is one 32-bit word");

}  // namespace vorx::sync::poison::condvar

namespace vorx::sync::poison {
using condvar::Condvar;
}
