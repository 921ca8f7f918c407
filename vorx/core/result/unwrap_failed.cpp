/*
 * Reports a Result's failed unwrap by panicking, with the other side passed as an untyped pointer
 * plus its formatting function, so one non-template body serves every value and error type.
 */
#include "vorx/core/fmt/compile/format_args.hpp"
#include "vorx/core/panicking/panicking.hpp"
#include "vorx/core/result/result.hpp"

namespace vorx::core::internal {

void unwrap_failed(Str message, const void* value, fmt::FmtFn debug, const panicking::Location& location) {
  const fmt::Erased shown{value, debug};
  panicking::panic_fmt(vorx::format_args<"{}: {:?}">(message, shown), location);
}

void result_emptied(const panicking::Location& location) {
  panicking::panic("`Result` used after a panic interrupted its assignment", location);
}

// Never reads its pointer, so unwrap_failed can be given null along with it when the value is
// void.
fmt::Result debug_unit(const void*, fmt::Formatter& f) { return f.write_str("()"); }

}  // namespace vorx::core::internal
