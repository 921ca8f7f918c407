// The backend of each blocking primitive, chosen here and only here.
//
// Linux gives every primitive a futex word, so each alias names the futex
// implementation; the std layer (std/sync, std/thread) spells only these
// aliases, and a different backend is a change to this file alone.
#pragma once

#include "vorx/std/sys/sync/futex_condvar.hpp"
#include "vorx/std/sys/sync/futex_mutex.hpp"
#include "vorx/std/sys/sync/futex_once.hpp"
#include "vorx/std/sys/sync/futex_rwlock.hpp"
#include "vorx/std/sys/sync/futex_thread_parking.hpp"

namespace vorx::sys::sync {

using Mutex = mutex::futex::Mutex;
using RwLock = rwlock::futex::RwLock;
using Condvar = condvar::futex::Condvar;
using Once = once::futex::Once;
using OnceState = once::futex::OnceState;
using OnceInit = once::futex::OnceInit;
using Parker = thread_parking::futex::Parker;

// The states of a Once word, for the cells that read it with exclusive
// access.
namespace once_state {
using once::futex::COMPLETE;
using once::futex::INCOMPLETE;
using once::futex::POISONED;
using once::futex::RUNNING;
}  // namespace once_state

}  // namespace vorx::sys::sync
