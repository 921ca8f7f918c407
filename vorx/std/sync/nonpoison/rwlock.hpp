// nonpoison::RwLock<T>: many readers or one writer over a value, without
// poisoning.
//
//   static vorx::sync::nonpoison::RwLock<Hook> hook;
//   hook.read()->run();
//   *hook.write() = Hook{...};
//
// Two 32-bit futex words and the value; nothing allocated, constant-
// initialisable. Writers have priority over new readers.
#pragma once

#include "vorx/std/sync/internal/rwlock.hpp"
#include "vorx/std/sync/nonpoison/would_block.hpp"

namespace vorx::sync::nonpoison::rwlock {
template <class T>
using RwLock = internal::RwLock<T, internal::NoPoisoning>;
// Holds a shared lock; releasing the guard unlocks it. Gives const access.
template <class T>
using RwLockReadGuard = typename RwLock<T>::ReadGuard;
// Holds the exclusive lock.
template <class T>
using RwLockWriteGuard = internal::RwLockWriteGuard<T, internal::NoPoisoning>;
}  // namespace vorx::sync::nonpoison::rwlock

namespace vorx::sync::nonpoison {
using rwlock::RwLock;
using rwlock::RwLockReadGuard;
using rwlock::RwLockWriteGuard;
}  // namespace vorx::sync::nonpoison
