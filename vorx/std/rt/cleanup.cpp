#include "vorx/std/rt/cleanup.hpp"

#include "vorx/std/io/stdio.hpp"
#include "vorx/std/sync/once/once.hpp"

namespace vorx::rt {

namespace {
constinit sync::Once CLEANUP_ONCE;
}  // namespace

void cleanup() {
  // Built at compile time: every program runs this once at exit, and
  // measuring the file name then would read a page of the library that an
  // empty program otherwise never touches.
  static constexpr core::panicking::Location kHere = core::panicking::Location::caller();
  CLEANUP_ONCE.call_once([] { io::stdio_detail::cleanup(); }, kHere);
}

}  // namespace vorx::rt
