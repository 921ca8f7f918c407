// The integer-conversion error values: why text did not parse as an integer
// (ParseIntError) and why a value did not fit another integer type
// (TryFromIntError).
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/fmt/fwd.hpp"

namespace vorx::core::num {

enum class IntErrorKind : u8 {
  Empty,
  InvalidDigit,
  PosOverflow,
  NegOverflow,
  Zero,
  NotAPowerOfTwo,
};

struct ParseIntError {
  IntErrorKind kind;
  friend constexpr bool operator==(ParseIntError, ParseIntError) noexcept = default;
};

// One byte: the kind, one of PosOverflow, NegOverflow, Zero or
// NotAPowerOfTwo.
struct TryFromIntError {
  IntErrorKind kind;
  friend constexpr bool operator==(TryFromIntError, TryFromIntError) noexcept = default;
};
static_assert(sizeof(TryFromIntError) == 1);

}  // namespace vorx::core::num

namespace vorx::core::fmt {

template <>
struct Display<core::num::IntErrorKind> {
  VORX_API static Result fmt(core::num::IntErrorKind kind, Formatter& f);
};
template <>
struct Debug<core::num::IntErrorKind> {
  VORX_API static Result fmt(core::num::IntErrorKind kind, Formatter& f);
};
// The kind's text, padded.
template <>
struct Display<core::num::ParseIntError> {
  VORX_API static Result fmt(core::num::ParseIntError e, Formatter& f);
};
// ParseIntError { kind: PosOverflow }
template <>
struct Debug<core::num::ParseIntError> {
  VORX_API static Result fmt(core::num::ParseIntError e, Formatter& f);
};
// The text of the matching ParseIntError kind, padded.
template <>
struct Display<core::num::TryFromIntError> {
  VORX_API static Result fmt(core::num::TryFromIntError e, Formatter& f);
};
// TryFromIntError(PosOverflow)
template <>
struct Debug<core::num::TryFromIntError> {
  VORX_API static Result fmt(core::num::TryFromIntError e, Formatter& f);
};

}  // namespace vorx::core::fmt
