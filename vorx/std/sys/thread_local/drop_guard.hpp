// Dropping a thread-local's value at thread exit: a destructor that panics
// there has nowhere to unwind to, so it ends the process.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/panic_unwind/try.hpp"

namespace vorx::sys::thread_local_::native {

// The landing pad of a panicking thread-local destructor: "fatal runtime
// error: thread local panicked on drop, aborting".
[[noreturn]] VORX_API VORX_COLD void thread_local_panicked_on_drop(void* data, void* exception);

// Runs drop(value) and aborts the process if it unwinds.
template <class T, void (*Drop)(T*)>
void drop_or_abort(T* value) {
  __vorxc::__vorx_try([](void* v) { Drop(static_cast<T*>(v)); }, value, &thread_local_panicked_on_drop);
}

}  // namespace vorx::sys::thread_local_::native
