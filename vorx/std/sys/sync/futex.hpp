// Futex words and the three calls the blocking primitives make on them.
//
// A futex word is a 32-bit atomic; a thread sleeps on it while it holds an
// expected value and is woken by another thread that changed it. Every call
// is process-private and made through the platform layer's system-call
// convention (named "futex_wait" and "futex_wake" for tests that inject a
// failure). Only contended paths sleep or wake, so the calls are out of line.
#pragma once

#include <time.h>

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/sync/atomic.hpp"
#include "vorx/core/time/duration.hpp"
#include "vorx/std/sys/time/timespec.hpp"

namespace vorx::sys::sync {
// Unit tests read the words of the primitives through this friend.
struct TestAccess;
}  // namespace vorx::sys::sync

namespace vorx::sys::sync::futex {

using core::Option;
using core::time::Duration;

// The word a thread sleeps on.
using Futex = core::sync::Atomic<u32>;

// Sleeps while `word` holds `expected`, until woken or until the absolute
// monotonic `deadline` (none when null). Returns false only when the deadline
// passed; a wake-up, a changed value or a spurious return all give true, and
// the caller re-checks its own condition. An interrupted wait is resumed.
VORX_API bool futex_wait_until(const Futex& word, u32 expected, const timespec* deadline);

// Sleeps while `word` holds `expected`, with no deadline.
inline bool futex_wait(const Futex& word, u32 expected) {
  return futex_wait_until(word, expected, nullptr);
}

// Sleeps while `word` holds `expected`, for at most `timeout` when one is
// given. The timeout becomes an absolute deadline on the monotonic clock, so
// that an interrupted and resumed wait does not start its time again; a
// deadline too far away to represent is no deadline at all. Returns false
// only when the time ran out.
inline bool futex_wait(const Futex& word, u32 expected, Option<Duration> timeout) {
  timespec deadline;
  const timespec* until = nullptr;
  if (timeout.is_some()) {
    Option<time::Timespec> at = time::Timespec::now(CLOCK_MONOTONIC).checked_add_duration(*timeout);
    if (at.is_some()) {
      deadline.tv_sec = at->tv_sec();
      deadline.tv_nsec = long(at->tv_nsec());
      until = &deadline;
    }
  }
  return futex_wait_until(word, expected, until);
}

// Wakes one thread sleeping on `word`; reports whether there was one.
VORX_API bool futex_wake(const Futex& word);

// Wakes every thread sleeping on `word`.
VORX_API void futex_wake_all(const Futex& word);

}  // namespace vorx::sys::sync::futex
