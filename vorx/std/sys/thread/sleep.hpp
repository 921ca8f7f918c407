// Sleeping and yielding on the monotonic clock, one system call each; the
// loops around them (resuming an interrupted sleep, splitting a long one)
// belong to the callers.
#pragma once

#include "vorx/core/base/types.hpp"
#include "vorx/core/io/error.hpp"
#include "vorx/std/sys/time/timespec.hpp"

namespace vorx::sys::thread {

// The most seconds one sleep request carries: the largest the kernel's
// second count holds.
inline constexpr u64 MAX_SLEEP_SECS = static_cast<u64>(INT64_MAX);

// Sleeps for `request` (seconds at most MAX_SLEEP_SECS) on the monotonic
// clock, once (the call named "clock_nanosleep"). When it is interrupted,
// `remain` holds the time that was left; otherwise it is unchanged.
core::io::Result<void> sleep_once(const time::Timespec& request, time::Timespec& remain) noexcept;

// Sleeps until the monotonic clock reads `deadline` (seconds not
// negative), once; an interrupted call is the caller's to repeat.
core::io::Result<void> sleep_until_once(const time::Timespec& deadline) noexcept;

// Offers the processor to another thread ("sched_yield"). Its result says
// nothing a caller could act on, so there is none.
void yield_now() noexcept;

}  // namespace vorx::sys::thread
