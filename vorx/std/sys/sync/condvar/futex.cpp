#include "vorx/std/sys/sync/condvar/futex.hpp"

namespace vorx::sys::sync::condvar::futex {

bool Condvar::wait_until(Mutex& mutex, const timespec* deadline) noexcept {
  // Read before the mutex is released: a notify issued after this point
  // changes the counter, and the wait then returns at once.
  u32 seen = futex_.load(std::memory_order_relaxed);
  mutex.unlock();
  bool woken = sync::futex::futex_wait_until(futex_, seen, deadline);
  mutex.lock();
  return woken;
}

void Condvar::wait(Mutex& mutex) noexcept { wait_until(mutex, nullptr); }

}  // namespace vorx::sys::sync::condvar::futex
