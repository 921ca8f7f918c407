// Condvar: waits until another thread signals a change to data under a Mutex.
//
//   vorx::sync::Mutex<bool> ready{false};
//   vorx::sync::Condvar cv;
//   // waiter:
//   auto guard = cv.wait_while(ready.lock().unwrap(), [](bool& r) { return !r; }).unwrap();
//   // notifier:
//   *ready.lock().unwrap() = true;
//   cv.notify_one();
//
// One 32-bit word; nothing allocated, constant-initialisable. Waits can
// return spuriously, so test the condition in a loop (or use wait_while).
// A wait takes the guard by value and reports the mutex's poisoning as
// `lock` does.
#pragma once

#include "vorx/std/sync/internal/condvar.hpp"
#include "vorx/std/sync/poison/mutex.hpp"

namespace vorx::sync::poison::condvar {
using internal::Condvar;
}

namespace vorx::sync::poison {
using condvar::Condvar;
}
