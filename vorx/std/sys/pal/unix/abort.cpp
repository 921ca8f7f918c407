/*
 * Forwards to abort(), which does not return even if a SIGABRT handler does.
 */
#include "vorx/std/sys/pal/unix/abort.hpp"

#include <stdlib.h>

namespace vorx::sys::pal::unix {

void abort_internal() noexcept { ::abort(); }

}  // namespace vorx::sys::pal::unix
