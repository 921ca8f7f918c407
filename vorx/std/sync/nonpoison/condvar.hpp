// nonpoison::Condvar: waits until another thread signals a change to data
// under a nonpoison::Mutex.
//
//   vorx::sync::nonpoison::Mutex<bool> ready{false};
//   vorx::sync::nonpoison::Condvar cv;
//   auto guard = ready.lock();
//   cv.wait_while(guard, [](bool& r) { return !r; });
//
// One 32-bit word; the waits take the guard by reference and leave it locked
// on return. Waits can return spuriously; test the condition in a loop.
// The same class as sync::Condvar, which waits with either guard.
#pragma once

#include "vorx/std/sync/internal/condvar.hpp"
#include "vorx/std/sync/nonpoison/mutex.hpp"

namespace vorx::sync::nonpoison::condvar {
using internal::Condvar;
}

namespace vorx::sync::nonpoison {
using condvar::Condvar;
}
