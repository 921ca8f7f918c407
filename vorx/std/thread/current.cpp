/*
 * Drives the calling thread's handle slot: set_current or a first request through init_current
 * stores a handle, and drop_current, hooked into the exit guard, takes it out and leaves
 * DESTROYED.
 */
#include "vorx/std/thread/current.hpp"

#include "vorx/core/panicking/panicking.hpp"
#include "vorx/std/sys/pal/unix/fatal.hpp"
#include "vorx/std/sys/thread_local/guard.hpp"

namespace vorx::thread::current_slot {

constinit __thread uintptr_t CURRENT __attribute__((tls_model("initial-exec"))) = NONE;

namespace {

// Stores `thread` in the slot, with the thread-exit guard set to release it.
void install(const Thread& thread) noexcept {
  sys::thread_local_::guard::set_release_current(&drop_current);
  sys::thread_local_::guard::enable();
  // The copy's count passes to the slot, and drop_current takes it back through from_raw.
  CURRENT = reinterpret_cast<uintptr_t>(Thread(thread).into_raw());
}

}  // namespace

Thread init_current(uintptr_t state) {
  switch (state) {
    case NONE: {
      // Marked before the handle is built, so a nested request meets the INITIALIZING case instead
      // of recursing.
      CURRENT = INITIALIZING;
      Thread thread = Thread::new_current(id::get_or_init());
      install(thread);
      return thread;
    }
    case INITIALIZING:
      sys::pal::unix::fatal_runtime_error(
          "init_current() was re-entrant, which indicates a bug in the Vorx threading implementation");
    default:
      core::panicking::panic(
          "use of std::thread::current() is not possible after the thread's local data has been destroyed",
          core::panicking::Location::caller());
  }
}

Thread init_current_or_unnamed(uintptr_t state) {
  // The slot stays DESTROYED, so each such call builds another handle.
  if (state == DESTROYED) return Thread::new_current(id::get_or_init());
  return init_current(state);
}

void set_current(Thread thread) {
  const u64 id = id::ID;
  if (CURRENT != NONE || (id != 0 && id != thread.id().as_u64()))
    sys::pal::unix::fatal_runtime_error("current thread handle already set during thread spawn");
  if (id == 0) id::ID = thread.id().as_u64();
  install(thread);
}

void drop_current() {
  const uintptr_t slot = CURRENT;
  if (slot <= DESTROYED) return;
  // Marked before the release, so code that runs while the handle is dropped cannot pick up the
  // old address from the slot.
  CURRENT = DESTROYED;
  (void)Thread::from_raw(reinterpret_cast<const void*>(slot));
}

}  // namespace vorx::thread::current_slot
