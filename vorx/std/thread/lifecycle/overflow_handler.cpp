// The stack-overflow guard fills these in (an alternate signal stack for the
// thread, registered with the guard's thread map, and its release). Until it
// does, a spawned thread has no handler of its own: both are no-ops.
#include "vorx/std/thread/lifecycle/overflow_handler.hpp"

namespace vorx::thread::lifecycle {

OverflowHandler make_overflow_handler() noexcept { return OverflowHandler{nullptr}; }

void drop_overflow_handler(OverflowHandler) noexcept {}

}  // namespace vorx::thread::lifecycle
