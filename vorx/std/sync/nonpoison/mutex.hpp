// nonpoison::Mutex<T>: mutual exclusion over a value, without poisoning.
//
//   vorx::sync::nonpoison::Mutex<int> counter{0};
//   *counter.lock() += 1;
//
// One 32-bit futex word and the value; nothing allocated, constant-
// initialisable. A panic while holding the guard leaves the data as it is:
// use this where half-finished updates cannot hurt (or are repaired anyway).
//
// lock() -> MutexGuard<T>, try_lock() -> TryLockResult<MutexGuard<T>>
// (WouldBlock), get_mut() -> T&, std::move(m).into_inner() -> T.
#pragma once

#include "vorx/std/sync/internal/mutex.hpp"
#include "vorx/std/sync/nonpoison/would_block.hpp"

namespace vorx::sync::nonpoison::mutex {
template <class T>
using Mutex = internal::Mutex<T, internal::NoPoisoning>;
// Holds a Mutex locked; releasing the guard unlocks it. Move-only.
template <class T>
using MutexGuard = internal::MutexGuard<T, internal::NoPoisoning>;
}  // namespace vorx::sync::nonpoison::mutex

namespace vorx::sync::nonpoison {
using mutex::Mutex;
using mutex::MutexGuard;
}  // namespace vorx::sync::nonpoison
