/*
 * Passes the message to the Unix layer, which reports it and aborts.
 */
#include "vorx/std/rt/fatal.hpp"

#include "vorx/std/sys/pal/unix/fatal.hpp"

namespace vorx::rt {

void runtime_fatal(Str message) noexcept { sys::pal::unix::fatal_runtime_error(message); }

}  // namespace vorx::rt
