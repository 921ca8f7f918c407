// Registration of per-thread destructors: `register_destructor(object, dtor)`
// makes the calling thread call dtor(object) when it exits.
//
// The C library's own thread-exit list (__cxa_thread_atexit_impl) is used
// when the C library has one; it runs the destructors in its own order, and
// the whole library's thread-locals then unwind before the thread-exit
// guard's key is destroyed. Otherwise the library keeps a per-thread list,
// run by the thread-exit guard last-registered first, including entries
// added while it runs.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"

namespace vorx::sys::thread_local_::destructors {

using Dtor = void (*)(void*);

// dtor(object) when the calling thread exits. (`register` in the language;
// a reserved word in C++.)
VORX_API void register_destructor(void* object, Dtor dtor);

// The library's own list, used without the C library's registration.
namespace list {

// Appends (object, dtor) to the calling thread's list and enables the
// thread-exit guard. Called from a destructor that the list is running, it
// adds to the run.
VORX_API void register_destructor(void* object, Dtor dtor);

// Runs the calling thread's list, last entry first, until it is empty, then
// frees its storage. Called by the thread-exit guard.
VORX_API void run();

}  // namespace list

}  // namespace vorx::sys::thread_local_::destructors
