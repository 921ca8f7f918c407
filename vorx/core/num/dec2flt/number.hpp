// The decimal number a text spells, as the fast methods see it: up to 19
// significant digits in a 64-bit mantissa and a decimal exponent.
#pragma once

#include "vorx/core/base/types.hpp"
#include "vorx/core/num/dec2flt/digits.hpp"
#include "vorx/core/num/dec2flt/float_info.hpp"
#include "vorx/core/option/option.hpp"

namespace vorx::core::num::dec2flt {

struct Number {
  i64 exponent;
  u64 mantissa;
  // More than 19 significant digits: the mantissa is a truncation, and the
  // true value lies between it and the next.
  bool many_digits;
};

// The number grammar: digits, an optional "." and digits (at least one
// digit in all), an optional exponent ("e" or "E", a sign, at least one
// digit; its value saturates at 65536). The whole cursor must match.
Option<Number> parse_number(Cursor c) noexcept;

// The value by exact floating-point arithmetic, when the mantissa and the
// power of ten are both exact in F: one correctly rounded operation.
template <class F>
Option<F> try_fast_path(const Number& n) noexcept;

}  // namespace vorx::core::num::dec2flt
