// A spawned thread's part of the stack overflow guard: its alternate signal
// stack and its guard range in the guard's map, released when it ends.
#include "vorx/std/thread/lifecycle/overflow_handler.hpp"

#include "vorx/std/sys/pal/unix/stack_overflow.hpp"

namespace vorx::thread::lifecycle {

namespace so = sys::pal::unix::stack_overflow;

OverflowHandler make_overflow_handler() { return OverflowHandler{so::make_handler(false).into_raw()}; }

void drop_overflow_handler(OverflowHandler handler) { so::Handler released = so::Handler::from_raw(handler.data); }

}  // namespace vorx::thread::lifecycle
