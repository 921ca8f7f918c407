/*
 * Renders a panic as its location, then its message if it has one.
 */
#include "vorx/std/panic/panic_hook_info.hpp"

#include "vorx/alloc/string/string.hpp"
#include "vorx/core/fmt/compile/format_args.hpp"
#include "vorx/core/fmt/impls/vocabulary.hpp"

namespace vorx::panic {

core::fmt::Result PanicHookInfo::fmt(core::fmt::Formatter& f) const {
  VORX_TRY(vorx::write<"panicked at {}">(f, *location_));
  // Tested by type, because payload_as_str() gives other payloads a placeholder that would print
  // as a message.
  if (payload_.is<Str>() || payload_.is<String>()) return vorx::write<":\n{}">(f, payload_as_str());
  return Ok();
}

}  // namespace vorx::panic
