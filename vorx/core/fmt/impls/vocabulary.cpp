/*
 * Renders a source location in its compact and its struct form, out of line, so that the header's
 * Display and Debug specialisations for Location need only forward here.
 */
#include "vorx/core/fmt/impls/vocabulary.hpp"

#include "vorx/core/fmt/compile/format_args.hpp"

namespace vorx::core::fmt {

Result fmt_location(const panicking::Location& loc, Formatter& f) {
  return vorx::write<"{}:{}:{}">(f, loc.file, loc.line, loc.col);
}

Result debug_location(const panicking::Location& loc, Formatter& f) {
  return f.debug_struct_field3_finish("Location", "file", DebugValue::of(loc.file), "line",
                                      DebugValue::of(loc.line), "column", DebugValue::of(loc.col));
}

}  // namespace vorx::core::fmt
