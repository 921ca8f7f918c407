/*
 * Hands out ids by advancing a shared counter with compare-and-exchange, so two racing threads
 * cannot get the same value.
 */
#include "vorx/std/thread/id/thread_id.hpp"

#include <limits>

#include "vorx/core/panicking/panicking.hpp"
#include "vorx/core/sync/atomic.hpp"
#include "vorx/std/thread/id/counter.hpp"

namespace vorx::thread {

using core::sync::MemoryOrder;

ThreadId ThreadId::new_id() {
  // Only uniqueness matters, so relaxed ordering is enough.
  u64 last = id::COUNTER.load(MemoryOrder::relaxed);
  for (;;) {
    // Tested before adding: a wrapped counter would give 0 and then repeat ids.
    if (last == std::numeric_limits<u64>::max()) exhausted();
    // A failed exchange reloads last, so the retry repeats the limit test.
    if (id::COUNTER.compare_exchange_weak(last, last + 1, MemoryOrder::relaxed,
                                          MemoryOrder::relaxed))
      return ThreadId(last + 1);
  }
}

void ThreadId::exhausted() {
  core::panicking::panic("failed to generate unique thread ID: bitspace exhausted",
                         core::panicking::Location::caller());
}

}  // namespace vorx::thread
