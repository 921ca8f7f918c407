// Futex words and the three calls the blocking primitives make on them.
//
// A futex word is a 32-bit atomic; a thread sleeps on it while it holds an
// expected value and is woken by another thread that changed it. Every call
// is process-private and made through the platform layer's system-call
// convention (named "futex_wait" and "futex_wake" for tests that inject a
// failure). Only contended paths sleep or wake, so the calls are out of line.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/sync/atomic.hpp"
#include "vorx/core/time/duration.hpp"
#include "vorx/std/sys/time/timespec.hpp"

// The C library's deadline type, named by the exported futex_wait_until;
// the inline wait below builds its deadline as FutexDeadline instead.
struct timespec;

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

// A deadline laid out as the kernel's timespec (futex.cpp checks the two
// agree). futex_wait_until only hands its deadline on to the kernel, so one
// of these can stand for a timespec there.
struct FutexDeadline {
  i64 tv_sec;
  i64 tv_nsec;
};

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
  FutexDeadline deadline;
  const timespec* until = nullptr;
  if (timeout.is_some()) {
    Option<time::Timespec> at = time::Timespec::now(time::MONOTONIC_CLOCK).checked_add_duration(*timeout);
    if (at.is_some()) {
      deadline.tv_sec = at->tv_sec();
      deadline.tv_nsec = i64{at->tv_nsec()};
      until = reinterpret_cast<const timespec*>(&deadline);
    }
  }
  return futex_wait_until(word, expected, until);
}

// Wakes one thread sleeping on `word`; reports whether there was one.
VORX_API bool futex_wake(const Futex& word);

// Wakes every thread sleeping on `word`.
VORX_API void futex_wake_all(const Futex& word);

}  // namespace vorx::sys::sync::futex
