/*
 * Formats AccessError with its debug text and panics at the location handed in, so the report
 * names the key's user.
 */
#include "vorx/std/thread/access_error.hpp"

#include "vorx/core/fmt/compile/format_args.hpp"
#include "vorx/core/panicking/panicking.hpp"

namespace vorx::thread {

void panic_access_error(const core::panicking::Location& location) {
  core::panicking::panic_fmt(
      vorx::format_args<"cannot access a Thread Local Storage value during or after destruction: {:?}">(
          AccessError{}),
      location);
}

}  // namespace vorx::thread
