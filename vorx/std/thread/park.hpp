// Parking: a thread blocks itself until another thread unparks it.
//
//   // waiting thread                       // waking thread
//   while (!ready.load(acquire))            ready.store(true, release);
//     vorx::thread::park();                 waiter.unpark();
//
// Each thread has one token. unpark() leaves it (waking the thread if it is
// parked); park() takes it, blocking until there is one. An unpark before the
// park makes the park return at once; several unparks leave one token. park
// may also return without a token (spuriously), so callers re-check their
// condition in a loop, as above.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/time/duration.hpp"

namespace vorx::thread {

// Blocks until the calling thread's token is there, and takes it.
VORX_API void park();

// As park(), but returns after `timeout` at the latest.
VORX_API void park_timeout(core::time::Duration timeout);

// park_timeout for `ms` milliseconds.
VORX_API void park_timeout_ms(u32 ms);

}  // namespace vorx::thread
