// The runtime's clean-up: standard output written out and made unbuffered.
#pragma once

#include "vorx/core/base/export.hpp"

namespace vorx::rt {

// Runs the clean-up once per process. A later call returns at once when the
// first has finished, and waits for it while it is still running elsewhere;
// a first run that panicked poisons it ("Once instance has previously been
// poisoned").
VORX_API void cleanup();

}  // namespace vorx::rt
