/*
 * Forwards process::abort to the Unix layer, which raises the abort.
 */
#include "vorx/std/process/abort.hpp"

#include "vorx/std/sys/pal/unix/abort.hpp"

namespace vorx::process {

void abort() noexcept { sys::pal::unix::abort_internal(); }

}  // namespace vorx::process
