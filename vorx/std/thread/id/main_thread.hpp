// Which thread is the main thread: the one that ran the runtime start-up.
//
// Written once during start-up, before the program can have created another
// thread; read freely afterwards. Until then no thread is the main thread.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/sync/atomic.hpp"
#include "vorx/std/thread/id/thread_id.hpp"

namespace vorx::thread {

// The main thread's id value, 0 until start-up records it (0 matches no
// thread). Relaxed accesses: the single write happens before any other
// thread exists.
extern VORX_API core::sync::Atomic<u64> MAIN_THREAD_ID;

namespace main_thread {

// Records `id` as the main thread's. Called by the runtime start-up.
inline void set(ThreadId id) noexcept {
  MAIN_THREAD_ID.store(id.as_u64(), core::sync::MemoryOrder::relaxed);
}

// The main thread's id, once recorded.
inline Option<ThreadId> get() noexcept {
  return ThreadId::from_u64(MAIN_THREAD_ID.load(core::sync::MemoryOrder::relaxed));
}

// `id` names the main thread.
inline bool is_main(ThreadId id) noexcept {
  return MAIN_THREAD_ID.load(core::sync::MemoryOrder::relaxed) == id.as_u64();
}

}  // namespace main_thread
}  // namespace vorx::thread
