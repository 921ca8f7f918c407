/*
 * Runs the stdio clean-up behind one shared Once.
 */
#include "vorx/std/rt/cleanup.hpp"

#include "vorx/std/io/stdio.hpp"
#include "vorx/std/sync/once.hpp"

namespace vorx::rt {

namespace {
// Constant-initialised, so ready before any dynamic initialiser runs.
constinit sync::Once CLEANUP_ONCE;
}  // namespace

void cleanup() {
  CLEANUP_ONCE.call_once([] { io::internal::cleanup(); });
}

}  // namespace vorx::rt
