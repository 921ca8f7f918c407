// Mutex<T>: mutual exclusion over a value, with poisoning.
//
//   vorx::sync::Mutex<int> counter{0};
//   {
//     auto guard = counter.lock().unwrap();
//     *guard += 1;
//   }  // released here
//
// The lock is one 32-bit futex word followed by a one-byte poison flag and
// the value; it allocates nothing, can be constant-initialised in a static,
// and needs no destructor beyond the value's. A thread that panics while
// holding the guard poisons the mutex: later acquisitions still succeed but
// report it through PoisonError.
//
// lock() -> LockResult<MutexGuard<T>>, try_lock() -> TryLockResult<...>,
// is_poisoned(), clear_poison(), get_mut() -> LockResult<T&>,
// std::move(m).into_inner() -> LockResult<T>; the guard derefs to T&.
#pragma once

#include "vorx/std/sync/internal/mutex.hpp"
#include "vorx/std/sync/poison/poison_error.hpp"

namespace vorx::sync::poison::mutex {
template <class T>
using Mutex = internal::Mutex<T, internal::Poisoning>;
// Holds a Mutex locked; releasing the guard unlocks it. Move-only.
template <class T>
using MutexGuard = internal::MutexGuard<T, internal::Poisoning>;
}  // namespace vorx::sync::poison::mutex

namespace vorx::sync::poison {
using mutex::Mutex;
using mutex::MutexGuard;
}  // namespace vorx::sync::poison
