// ScopeData: the bookkeeping a thread scope shares with its threads.
//
// The scope counts its running threads; the last one to finish wakes the
// thread that opened the scope, which waits for the count to reach zero
// before the scope returns. A thread that panicked without being joined
// marks the scope, which then panics itself.
#pragma once

#include <stdint.h>

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/sync/atomic.hpp"
#include "vorx/std/thread/thread.hpp"

namespace vorx::thread::scoped {

using core::sync::Atomic;
using core::sync::MemoryOrder;

struct ScopeData {
  explicit ScopeData(Thread main) noexcept : main_thread(std::move(main)) {}
  ScopeData(const ScopeData&) = delete;
  ScopeData& operator=(const ScopeData&) = delete;

  // One more thread runs. Panics with "too many running threads in thread
  // scope" (the count left unchanged) when the count would pass the largest
  // signed value.
  void increment_num_running_threads() {
    if (num_running_threads.fetch_add(1, MemoryOrder::relaxed) > static_cast<usize>(INTPTR_MAX))
        [[unlikely]]
      overflow();
  }

  // A thread finished, having panicked unjoined when `panicked` is set. The
  // last one wakes `main_thread`. The release ordering makes what the
  // finished threads did visible to the owner once it sees zero.
  VORX_API void decrement_num_running_threads(bool panicked);

  [[noreturn]] VORX_API VORX_COLD void overflow();

  Thread main_thread;
  Atomic<usize> num_running_threads{0};
  Atomic<bool> a_thread_panicked{false};
};

}  // namespace vorx::thread::scoped
