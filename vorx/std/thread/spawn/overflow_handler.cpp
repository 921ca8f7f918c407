// A spawned thread's part of the stack overflow guard: its alternate signal
// stack and its guard range in the guard's map, released when it ends.
#include "vorx/std/thread/spawn/overflow_handler.hpp"

#include "vorx/std/sys/pal/unix/stack_overflow/guard.hpp"
#include "vorx/std/thread/current.hpp"

namespace vorx::thread::lifecycle {

namespace so = sys::pal::unix::stack_overflow;

OverflowHandler make_overflow_handler() {
  void* raw = nullptr;
  with_current_name([&](Option<Str> name) { raw = so::make_handler(false, name).into_raw(); });
  return OverflowHandler{raw};
}

void drop_overflow_handler(OverflowHandler handler) { so::Handler released = so::Handler::from_raw(handler.data); }

}  // namespace vorx::thread::lifecycle
