// The synchronisation primitives under their everyday names: the poisoning
// locks are the default ones.
#pragma once

#include "vorx/std/sync/poison/condvar.hpp"
#include "vorx/std/sync/poison/mutex.hpp"
#include "vorx/std/sync/poison/poison_error.hpp"
#include "vorx/std/sync/poison/rwlock.hpp"

namespace vorx::sync {
using poison::Condvar;
using poison::LockResult;
using poison::Mutex;
using poison::MutexGuard;
using poison::PoisonError;
using poison::RwLock;
using poison::RwLockReadGuard;
using poison::RwLockWriteGuard;
using poison::TryLockError;
using poison::TryLockResult;
}  // namespace vorx::sync
