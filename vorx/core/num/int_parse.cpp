/*
 * Panics with the rejected radix in the message, at the location from_str_radix passes on from its
 * own caller.
 */
#include "vorx/core/num/int_parse.hpp"

#include "vorx/core/fmt/compile/format_args.hpp"
#include "vorx/core/panicking/panicking.hpp"

namespace vorx::core::num {

void invalid_radix(u32 radix, const panicking::Location& location) {
  panicking::panic_fmt(vorx::format_args<"radix must lie in the range 2 to 36, found {}">(radix), location);
}

}  // namespace vorx::core::num
