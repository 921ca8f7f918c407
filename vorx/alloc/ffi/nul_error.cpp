/*
 * Writes a NulError as text: Display gives just the position of the first NUL, and Debug a
 * two-field tuple that adds the rejected bytes.
 */
#include "vorx/alloc/ffi/nul_error.hpp"

#include "vorx/alloc/fmt/impls.hpp"
#include "vorx/core/fmt/compile/format_args.hpp"

namespace vorx::core::fmt {

Result Display<alloc::ffi::NulError>::fmt(const alloc::ffi::NulError& e, Formatter& f) {
  return vorx::write<"nul byte found in provided data at position: {}">(f, e.nul_position());
}

Result Debug<alloc::ffi::NulError>::fmt(const alloc::ffi::NulError& e, Formatter& f) {
  const usize position = e.nul_position();
  return f.debug_tuple_field2_finish("NulError", DebugValue::of(position), DebugValue::of(e.as_bytes()));
}

}  // namespace vorx::core::fmt
