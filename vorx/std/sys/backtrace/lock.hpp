// The backtrace lock: one process-wide futex mutex.
//
// Held for a whole panic report (message and backtrace), for the capture or
// resolution of a backtrace, and for the allocation-failure report, so that
// the reports of concurrent threads never interleave. Taken after the panic
// hook's read lock, never before it.
#pragma once

#include "vorx/core/base/export.hpp"

namespace vorx::sys::backtrace {

// Releases the lock when it goes out of scope.
class [[nodiscard]] BacktraceLock {
 public:
  BacktraceLock(const BacktraceLock&) = delete;
  BacktraceLock& operator=(const BacktraceLock&) = delete;
  VORX_API ~BacktraceLock();

 private:
  friend BacktraceLock lock();
  BacktraceLock() noexcept = default;
};

// Takes the lock, sleeping while another thread holds it.
VORX_API BacktraceLock lock();

}  // namespace vorx::sys::backtrace
