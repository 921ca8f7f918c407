// Sleeping and yielding the processor.
//
//   vorx::thread::sleep(vorx::Duration::from_millis(10));
//   vorx::thread::sleep_until(vorx::time::Instant::now() + delay);
//
// Sleeps use the monotonic clock, so changes of the wall clock do not
// lengthen or shorten them, and a signal that interrupts one does not cut it
// short: the sleep continues for the time left.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/time/duration.hpp"
#include "vorx/std/time/instant.hpp"

namespace vorx::thread {

// Sleeps for at least `duration`; a zero duration returns at once.
VORX_API void sleep(core::time::Duration duration);

// sleep for `ms` milliseconds.
VORX_API void sleep_ms(u32 ms);

// Sleeps until the monotonic clock reaches `deadline`; a deadline already
// past returns after one call.
VORX_API void sleep_until(time::Instant deadline);

// Offers the processor to another runnable thread.
VORX_API void yield_now();

}  // namespace vorx::thread
