/*
 * Ends the two failure paths of lazily made thread-locals: a panic that leaves a value's
 * destructor is fatal, while an initialiser that re-enters its own variable raises an ordinary
 * panic.
 */
#include "vorx/std/sys/thread_local/native/drop_guard.hpp"

#include "vorx/core/panicking/panicking.hpp"
#include "vorx/std/panicking/catch_unwind.hpp"
#include "vorx/std/sys/thread_local/native/lazy.hpp"
#include "vorx/std/rt/fatal.hpp"

namespace vorx::sys::thread_local_::native {

void thread_local_panicked_on_drop(void*, void* exception) {
  (void)vorx::panicking::catch_unwind::cleanup(exception);
  rt::runtime_fatal("thread local panicked on drop");
}

void recursive_initialization() {
  core::panicking::panic("cannot recursively initialize a thread local", core::panicking::Location::caller());
}

}  // namespace vorx::sys::thread_local_::native
