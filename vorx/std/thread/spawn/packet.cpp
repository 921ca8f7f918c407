#include "vorx/std/thread/spawn/packet.hpp"

#include "vorx/std/panicking/catch_unwind.hpp"
#include "vorx/std/rt/fatal.hpp"

namespace vorx::thread::internal {

void result_panicked_on_drop(void*, void* exception) {
  (void)vorx::panicking::catch_unwind::cleanup(exception);
  rt::runtime_fatal("thread result panicked on drop");
}

}  // namespace vorx::thread::internal
