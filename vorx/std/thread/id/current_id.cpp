/*
 * Draws a thread's id on first request and caches it for later reads.
 */
#include "vorx/std/thread/id/current_id.hpp"

namespace vorx::thread::id {

__thread u64 ID __attribute__((tls_model("initial-exec"))) = 0;

ThreadId init() {
  ThreadId id = ThreadId::new_id();
  ID = id.as_u64();
  return id;
}

}  // namespace vorx::thread::id
