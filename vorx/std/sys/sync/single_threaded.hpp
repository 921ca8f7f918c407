// Whether the process has only one thread, as the C library knows it.
//
// The C library clears its flag before it creates the first thread and
// never sets it again, so a thread that reads "single" is the only thread
// there is and is the only one that could change that. The futex primitives
// re-read it at every operation: while it holds they take and release their
// words with plain loads and stores, in the very states the atomic paths
// would leave, so that a thread created while a lock is held finds exactly
// the word it would have found otherwise. Creating the thread orders
// everything before it for the new thread.
#pragma once

// The C library's flag, declared as its own header declares it
// (single_threaded.cpp includes that header, so the two must agree).
extern "C" char __libc_single_threaded;

namespace vorx::sys::sync {

inline bool single_threaded() noexcept { return __libc_single_threaded != 0; }

}  // namespace vorx::sys::sync
