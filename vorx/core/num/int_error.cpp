/*
 * Renders the integer-conversion errors as text for users (Display) and for debugging (Debug).
 * Both error structs hold just a kind, so their Display forms share one table of sentences with
 * the kind itself, while the Debug forms wrap the kind in the struct's name and leave its own name
 * to Debug of IntErrorKind.
 */
#include "vorx/core/num/int_error.hpp"

#include "vorx/core/fmt/builders.hpp"
#include "vorx/core/panicking/panicking.hpp"

namespace vorx::core::fmt {

namespace {

Str kind_name(core::num::IntErrorKind kind) {
  switch (kind) {
    case core::num::IntErrorKind::Empty: return "Empty";
    case core::num::IntErrorKind::InvalidDigit: return "InvalidDigit";
    case core::num::IntErrorKind::PosOverflow: return "PosOverflow";
    case core::num::IntErrorKind::NegOverflow: return "NegOverflow";
    case core::num::IntErrorKind::Zero: return "Zero";
    case core::num::IntErrorKind::NotAPowerOfTwo: return "NotAPowerOfTwo";
  }
  // Reached only by a value outside the enumerators. Without a default label, compiler switch
  // warnings can point out a kind that was added to the enum but not here.
  return "";
}

Str kind_text(core::num::IntErrorKind kind) {
  switch (kind) {
    case core::num::IntErrorKind::Empty: return "cannot parse integer from empty string";
    case core::num::IntErrorKind::InvalidDigit: return "invalid digit found in string";
    case core::num::IntErrorKind::PosOverflow: return "number too large to fit in target type";
    case core::num::IntErrorKind::NegOverflow: return "number too small to fit in target type";
    case core::num::IntErrorKind::Zero: return "number would be zero for non-zero type";
    case core::num::IntErrorKind::NotAPowerOfTwo: return "number is not a power of two";
  }
  return "";
}

}  // namespace

Result Display<core::num::IntErrorKind>::fmt(core::num::IntErrorKind kind, Formatter& f) {
  return f.pad(kind_text(kind));
}

// The bare name goes out through write_str, not through pad as the Display text does.
Result Debug<core::num::IntErrorKind>::fmt(core::num::IntErrorKind kind, Formatter& f) {
  return f.write_str(kind_name(kind));
}

Result Display<core::num::ParseIntError>::fmt(core::num::ParseIntError e, Formatter& f) {
  return f.pad(kind_text(e.kind));
}

Result Debug<core::num::ParseIntError>::fmt(core::num::ParseIntError e, Formatter& f) {
  return f.debug_struct_field1_finish("ParseIntError", "kind", DebugValue::of(e.kind));
}

Result Display<core::num::TryFromIntError>::fmt(core::num::TryFromIntError e, Formatter& f) {
  switch (e.kind) {
    case core::num::IntErrorKind::PosOverflow:
    case core::num::IntErrorKind::NegOverflow:
    case core::num::IntErrorKind::Zero:
    case core::num::IntErrorKind::NotAPowerOfTwo:
      return f.pad(kind_text(e.kind));
    // Empty and InvalidDigit describe text being parsed, which an integer-to-integer conversion
    // never has, so a TryFromIntError holding either breaks the type's rule and panics instead of
    // printing a misleading sentence.
    default:
      panicking::panic("internal error: entered unreachable code", panicking::Location::caller());
  }
}

Result Debug<core::num::TryFromIntError>::fmt(core::num::TryFromIntError e, Formatter& f) {
  return f.debug_tuple_field1_finish("TryFromIntError", DebugValue::of(e.kind));
}

}  // namespace vorx::core::fmt
