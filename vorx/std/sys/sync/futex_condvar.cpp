#include "vorx/std/sys/sync/futex_condvar.hpp"

namespace vorx::sys::sync::condvar::futex {

bool Condvar::wait_optional_timeout(Mutex& mutex, Option<Duration> timeout) {
  // Read before the mutex is released: a notify issued after this point
  // changes the counter, and the wait then returns at once.
  u32 seen = futex_.load(core::sync::MemoryOrder::relaxed);
  mutex.unlock();
  bool woken = sync::futex::futex_wait(futex_, seen, timeout);
  mutex.lock();
  return woken;
}

void Condvar::wait(Mutex& mutex) { wait_optional_timeout(mutex, core::None); }

bool Condvar::wait_timeout(Mutex& mutex, Duration timeout) {
  return wait_optional_timeout(mutex, core::Some(timeout));
}

}  // namespace vorx::sys::sync::condvar::futex
