// The one way out of the process that runs the C library's exit: whichever
// thread claims the exit first runs it; every other thread that tries
// afterwards waits forever, so exit never runs on two threads at once.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/sync/atomic.hpp"

namespace vorx::sys::exit {

// 0 until a thread claims the exit; then that thread's token (the address
// of its errno, non-zero and distinct between live threads). Never cleared.
extern VORX_API core::sync::Atomic<usize> EXIT_CLAIM;

// Claims the exit for the calling thread and returns. Another thread's
// claim parks this one in pause() forever; this thread's own earlier claim
// is the non-unwinding panic "std::process::exit called re-entrantly".
VORX_API void unique_thread_exit();

// unique_thread_exit(), then the C library's exit(code).
[[noreturn]] VORX_API void exit(i32 code);

}  // namespace vorx::sys::exit
