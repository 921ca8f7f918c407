// DecimalSeq: a decimal number of up to 768 significant digits, for the
// exact fallback of the parser. It is shifted by powers of two until it
// lies in [1/2, 1), which gives the binary exponent, then by the mantissa
// width and rounded, which gives the mantissa. 768 digits decide every
// rounding of an f64; digits past them only mark the number as truncated,
// which breaks what would otherwise be a tie.
#pragma once

#include "vorx/core/base/types.hpp"
#include "vorx/core/num/dec2flt/digits.hpp"

namespace vorx::core::num::dec2flt {

struct DecimalSeq {
  static constexpr usize MAX_DIGITS = 768;
  // A product of up to 19 digits fits 64 bits; round() reads that many.
  static constexpr usize MAX_DIGITS_WITHOUT_OVERFLOW = 19;
  // Past this the number is zero or infinite for every format.
  static constexpr i32 DECIMAL_POINT_RANGE = 2047;

  usize num_digits = 0;
  // The value is 0.d1d2d3... times 10^decimal_point.
  i32 decimal_point = 0;
  bool truncated = false;
  u8 digits[MAX_DIGITS] = {};

  void try_add_digit(u8 digit) noexcept {
    if (num_digits < MAX_DIGITS) digits[num_digits] = digit;
    ++num_digits;
  }
  // Drops trailing zeros.
  void trim() noexcept {
    while (num_digits != 0 && digits[num_digits - 1] == 0) --num_digits;
  }
  // The integer part, rounded half to even (a truncated number is above
  // the tie); saturates at 2^64 - 1 from 10^18 on.
  u64 round() const noexcept;
  // Times 2^shift and 2^-shift, shift at most 60.
  void left_shift(usize shift) noexcept;
  void right_shift(usize shift) noexcept;
};

// The digits and exponent of a text that the number grammar accepted.
DecimalSeq parse_decimal_seq(Cursor c) noexcept;

}  // namespace vorx::core::num::dec2flt
