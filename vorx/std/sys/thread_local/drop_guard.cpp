#include "vorx/std/sys/thread_local/drop_guard.hpp"

#include "vorx/core/panicking/panicking.hpp"
#include "vorx/std/sys/thread_local/lazy.hpp"
#include "vorx/std/sys/pal/unix/fatal.hpp"

namespace vorx::sys::thread_local_::native {

// The process ends, so the caught panic is not taken apart first.
void thread_local_panicked_on_drop(void*, void*) {
  pal::unix::fatal_runtime_error("thread local panicked on drop");
}

void recursive_initialization() {
  core::panicking::panic("cannot recursively initialize a thread local", core::panicking::Location::caller());
}

}  // namespace vorx::sys::thread_local_::native
