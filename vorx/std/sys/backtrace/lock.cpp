/*
 * Pairs one static mutex with a scope object whose destructor unlocks what lock() locked.
 */
#include "vorx/std/sys/backtrace/lock.hpp"

#include "vorx/std/sys/sync/futex_mutex.hpp"

namespace vorx::sys::backtrace {

namespace {
constinit sync::mutex::futex::Mutex g_lock;
}  // namespace

BacktraceLock lock() {
  g_lock.lock();
  return BacktraceLock();
}

BacktraceLock::~BacktraceLock() { g_lock.unlock(); }

}  // namespace vorx::sys::backtrace
