/*
 * Writes the text forms of C strings and of the errors their checked constructors return. Both C
 * string forms hand the bytes without the NUL to the shared byte-string routines, so the
 * terminator is never printed.
 */
#include "vorx/core/ffi/c_str.hpp"

#include "vorx/core/ffi/bytes_fmt.hpp"
#include "vorx/core/fmt/compile/format_args.hpp"
#include "vorx/core/fmt/formatter.hpp"

namespace vorx::core::ffi {

fmt::Result CStr::Display::fmt(fmt::Formatter& f) const { return display_bytes(s_.to_bytes(), f); }

}  // namespace vorx::core::ffi

namespace vorx::core::fmt {

Result Debug<ffi::CStr>::fmt(const ffi::CStr& s, Formatter& f) { return ffi::debug_bytes(s.to_bytes(), f); }

Result Display<ffi::FromBytesWithNulError>::fmt(const ffi::FromBytesWithNulError& e, Formatter& f) {
  // The kind is tested first because position() is only a filler 0 when no NUL was found.
  if (e.kind() == ffi::FromBytesWithNulError::Kind::NotNulTerminated)
    return f.write_str("data provided is not nul terminated");
  // For the bytes 'a', NUL, 'b', NUL the position is 1, counted from zero.
  return vorx::write<"data provided contains an interior nul byte at byte position {}">(f, e.position());
}

Result Debug<ffi::FromBytesWithNulError>::fmt(const ffi::FromBytesWithNulError& e, Formatter& f) {
  if (e.kind() == ffi::FromBytesWithNulError::Kind::NotNulTerminated) return f.write_str("NotNulTerminated");
  const usize position = e.position();
  return f.debug_struct_field1_finish("InteriorNul", "position", DebugValue::of(position));
}

Result Display<ffi::FromBytesUntilNulError>::fmt(const ffi::FromBytesUntilNulError&, Formatter& f) {
  return f.write_str("data provided does not contain a nul");
}

Result Debug<ffi::FromBytesUntilNulError>::fmt(const ffi::FromBytesUntilNulError&, Formatter& f) {
  // The error carries no data, so the text is constant.
  return f.write_str("FromBytesUntilNulError(())");
}

}  // namespace vorx::core::fmt
