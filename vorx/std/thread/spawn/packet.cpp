/*
 * Turns a panic from a result's destructor into a fatal error, so PacketRef::destroy never
 * continues to free the packet.
 */
#include "vorx/std/thread/spawn/packet.hpp"

#include "vorx/std/panicking/catch_unwind.hpp"
#include "vorx/std/sys/pal/unix/fatal.hpp"

namespace vorx::thread::internal {

void result_panicked_on_drop(void*, void* exception) {
  (void)vorx::panicking::catch_unwind::cleanup(exception);
  sys::pal::unix::fatal_runtime_error("thread result panicked on drop");
}

}  // namespace vorx::thread::internal
