#include "vorx/core/num/dec2flt/slow.hpp"

#include "vorx/core/num/dec2flt/decimal_seq.hpp"

namespace vorx::core::num::dec2flt {

namespace {

constexpr usize MAX_SHIFT = 60;
// For n decimal digits before the point, the binary shift that keeps the
// scaled number's integer part within 64 bits.
constexpr u8 SHIFT_FOR_DIGITS[19] = {0, 3, 6, 9, 13, 16, 19, 23, 26, 29, 33, 36, 39, 43, 46, 49, 53, 56, 59};

usize shift_for(usize n) noexcept { return n < 19 ? SHIFT_FOR_DIGITS[n] : MAX_SHIFT; }

}  // namespace

template <class F>
BiasedFp parse_long_mantissa(Cursor text) noexcept {
  using I = FloatInfo<F>;
  const BiasedFp zero{0, 0};
  const BiasedFp inf{0, I::INFINITE_POWER};

  DecimalSeq d = parse_decimal_seq(text);
  if (d.num_digits == 0 || d.decimal_point < -324) return zero;
  if (d.decimal_point >= 310) return inf;

  i32 exp2 = 0;
  // Down below 1 ...
  while (d.decimal_point > 0) {
    const usize shift = shift_for(usize(d.decimal_point));
    d.right_shift(shift);
    if (d.decimal_point < -DecimalSeq::DECIMAL_POINT_RANGE) return zero;
    exp2 += i32(shift);
  }
  // ... and up to at least 1/2.
  while (d.decimal_point <= 0) {
    usize shift;
    if (d.decimal_point == 0) {
      if (d.digits[0] >= 5) break;
      shift = d.digits[0] < 2 ? 2 : 1;
    } else {
      shift = shift_for(usize(-d.decimal_point));
    }
    d.left_shift(shift);
    if (d.decimal_point > DecimalSeq::DECIMAL_POINT_RANGE) return inf;
    exp2 -= i32(shift);
  }
  // [1/2, 1) becomes [1, 2).
  --exp2;
  // Below the smallest normal exponent the value is subnormal: shift the
  // excess into the mantissa.
  while (I::MINIMUM_EXPONENT + 1 > exp2) {
    usize n = usize(I::MINIMUM_EXPONENT + 1 - exp2);
    if (n > MAX_SHIFT) n = MAX_SHIFT;
    d.right_shift(n);
    exp2 += i32(n);
  }
  if (exp2 - I::MINIMUM_EXPONENT >= I::INFINITE_POWER) return inf;

  d.left_shift(I::MANTISSA_EXPLICIT_BITS + 1);
  u64 mantissa = d.round();
  if (mantissa >= (u64{1} << (I::MANTISSA_EXPLICIT_BITS + 1))) {
    // Rounding carried into a new bit.
    d.right_shift(1);
    ++exp2;
    mantissa = d.round();
    if (exp2 - I::MINIMUM_EXPONENT >= I::INFINITE_POWER) return inf;
  }
  i32 power2 = exp2 - I::MINIMUM_EXPONENT;
  if (mantissa < (u64{1} << I::MANTISSA_EXPLICIT_BITS)) --power2;
  mantissa &= (u64{1} << I::MANTISSA_EXPLICIT_BITS) - 1;
  return {mantissa, power2};
}

template BiasedFp parse_long_mantissa<double>(Cursor) noexcept;
template BiasedFp parse_long_mantissa<float>(Cursor) noexcept;
#ifdef __FLT16_MAX__
template BiasedFp parse_long_mantissa<_Float16>(Cursor) noexcept;
#endif

}  // namespace vorx::core::num::dec2flt
