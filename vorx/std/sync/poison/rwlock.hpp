// RwLock<T>: many readers or one writer over a value, with poisoning.
//
//   vorx::sync::RwLock<Config> config{Config{}};
//   {
//     auto r = config.read().unwrap();    // shared: const access
//     use(r->name);
//   }
//   config.write().unwrap()->name = "x";  // exclusive
//
// Two 32-bit futex words, a one-byte poison flag, then the value; nothing
// allocated, constant-initialisable. Writers have priority: while a writer
// waits, new readers wait too. Only a writer that panics poisons the lock;
// read guards never do.
#pragma once

#include "vorx/std/sync/internal/rwlock.hpp"
#include "vorx/std/sync/poison/poison_error.hpp"

namespace vorx::sync::poison::rwlock {
template <class T>
using RwLock = internal::RwLock<T, internal::Poisoning>;
// Holds a shared lock; releasing the guard unlocks it. Gives const access.
template <class T>
using RwLockReadGuard = typename RwLock<T>::ReadGuard;
// Holds the exclusive lock; releasing the guard unlocks it.
template <class T>
using RwLockWriteGuard = internal::RwLockWriteGuard<T, internal::Poisoning>;
}  // namespace vorx::sync::poison::rwlock

namespace vorx::sync::poison {
using rwlock::RwLock;
using rwlock::RwLockReadGuard;
using rwlock::RwLockWriteGuard;
}  // namespace vorx::sync::poison
