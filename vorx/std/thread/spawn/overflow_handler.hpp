// The per-thread stack-overflow handler of a spawned thread: made by the
// start routine before the thread's callable runs, released after it.
#pragma once

#include "vorx/core/base/types.hpp"

namespace vorx::thread::lifecycle {

// What `make_overflow_handler` set up for the calling thread (for example
// its alternate signal stack), handed back to `drop_overflow_handler`.
struct OverflowHandler {
  void* data;
};

// Sets up the stack-overflow handler of a thread other than the main one.
OverflowHandler make_overflow_handler();

// Releases what make_overflow_handler set up.
void drop_overflow_handler(OverflowHandler handler);

}  // namespace vorx::thread::lifecycle
