// What the library does when it is loaded, for C++ programs that never call
// rt::start: their initial thread is still reported as "main", and their
// standard output is still written out when they exit.
#include <stdlib.h>

#include "vorx/std/rt/cleanup.hpp"
#include "vorx/std/sys/pal/unix/gettid.hpp"
#include "vorx/std/sys/sync/single_threaded.hpp"
#include "vorx/std/thread/id/current_id.hpp"
#include "vorx/std/thread/id/main_thread.hpp"

namespace vorx::rt {

namespace {

void cleanup_at_exit() { cleanup(); }

__attribute__((constructor)) void on_load() {
  // Loaded later by another thread (dlopen), the loader is not the main
  // thread; start-up records the right one then. A process that never made a
  // thread has only its initial one, which spares the two system calls at
  // every program's start.
  if (sys::sync::single_threaded() || sys::pal::unix::on_initial_thread())
    thread::main_thread::set(thread::id::get_or_init());
  // Registered first, so it runs after the program's own at-exit handlers
  // and static destructors, which may still print.
  ::atexit(&cleanup_at_exit);
}

}  // namespace

}  // namespace vorx::rt
