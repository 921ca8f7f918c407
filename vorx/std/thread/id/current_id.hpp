// The calling thread's ThreadId without a thread handle: one thread-local read
// once the thread has an id, nothing allocated.
//
//   vorx::thread::ThreadId me = vorx::thread::current_id();
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/std/thread/id/thread_id.hpp"

namespace vorx::thread::id {

// This thread's id value, 0 until the thread has one. Set at most once, by its
// own thread, and never cleared. Static TLS: the library is loaded with the
// program, and the inline read below is then a single load.
extern VORX_API __thread u64 ID __attribute__((tls_model("initial-exec")));

// Allocates this thread's id and records it in ID.
VORX_API VORX_COLD ThreadId init();

// This thread's id, allocated on first use.
inline ThreadId get_or_init() {
  u64 value = ID;
  if (value == 0) [[unlikely]]
    return init();
  return ThreadId::from_nonzero_unchecked(value);
}

// This thread's id if it has one already.
inline Option<ThreadId> get() { return ThreadId::from_u64(ID); }

}  // namespace vorx::thread::id

namespace vorx::thread {

// The calling thread's id.
inline ThreadId current_id() { return id::get_or_init(); }

}  // namespace vorx::thread
