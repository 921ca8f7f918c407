// The thread-exit guard: one process-wide pthread key whose destructor runs
// the thread's own clean-up when the thread ends.
//
// A thread that needs clean-up sets its value of the key to a non-null
// value; the C library then calls `run` at the thread's exit, which runs the
// thread's registered destructors (those not handed to the C library) and
// releases the current-thread handle.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/std/sys/thread_local/key.hpp"

namespace vorx::sys::thread_local_::guard {

// The guard key (made on first use).
VORX_API extern key::LazyKey KEY;

// Arranges for `run` to be called when the calling thread exits.
VORX_API void enable() noexcept;

// What `run` calls after the destructors: the release of the thread's
// current-thread handle. The thread module above installs it (a hook, so
// that this layer names nothing above it) before it first stores a handle.
using ReleaseCurrent = void (*)();
VORX_API void set_release_current(ReleaseCurrent release) noexcept;

// The key's destructor: the thread's clean-up. Never unwinds.
VORX_API void run(void*) noexcept;

}  // namespace vorx::sys::thread_local_::guard
