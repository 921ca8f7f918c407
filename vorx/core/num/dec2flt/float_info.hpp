// What the decimal-to-float parser needs to know of each binary format
// (f16, f32, f64): its field widths, the windows of decimal exponents in
// which each method applies, and how to build a value from its bits.
#pragma once

#include <bit>

#include "vorx/core/base/types.hpp"

namespace vorx::core::num::dec2flt {

template <class F>
struct FloatInfo;

template <>
struct FloatInfo<double> {
  using Bits = u64;
  static constexpr int MANTISSA_EXPLICIT_BITS = 52;
  static constexpr int MINIMUM_EXPONENT = -1023;
  static constexpr int INFINITE_POWER = 0x7FF;
  static constexpr int SIGN_INDEX = 63;
  // Exponents where a product can be exactly halfway between two values.
  static constexpr int MIN_EXPONENT_ROUND_TO_EVEN = -4;
  static constexpr int MAX_EXPONENT_ROUND_TO_EVEN = 23;
  // Exact arithmetic: mantissas up to 2^53, powers of ten up to 10^22.
  static constexpr int MIN_EXPONENT_FAST_PATH = -22;
  static constexpr int MAX_EXPONENT_FAST_PATH = 22;
  static constexpr int MAX_EXPONENT_DISGUISED_FAST_PATH = 37;
  static constexpr u64 MAX_MANTISSA_FAST_PATH = u64{2} << MANTISSA_EXPLICIT_BITS;
  // Below the smallest, any 64-bit mantissa rounds to zero; above the
  // largest, any non-zero one overflows.
  static constexpr int SMALLEST_POWER_OF_TEN = -342;
  static constexpr int LARGEST_POWER_OF_TEN = 308;
  static double from_bits(u64 bits) noexcept { return std::bit_cast<double>(bits); }
};

template <>
struct FloatInfo<float> {
  using Bits = u32;
  static constexpr int MANTISSA_EXPLICIT_BITS = 23;
  static constexpr int MINIMUM_EXPONENT = -127;
  static constexpr int INFINITE_POWER = 0xFF;
  static constexpr int SIGN_INDEX = 31;
  static constexpr int MIN_EXPONENT_ROUND_TO_EVEN = -17;
  static constexpr int MAX_EXPONENT_ROUND_TO_EVEN = 10;
  static constexpr int MIN_EXPONENT_FAST_PATH = -10;
  static constexpr int MAX_EXPONENT_FAST_PATH = 10;
  static constexpr int MAX_EXPONENT_DISGUISED_FAST_PATH = 17;
  static constexpr u64 MAX_MANTISSA_FAST_PATH = u64{2} << MANTISSA_EXPLICIT_BITS;
  static constexpr int SMALLEST_POWER_OF_TEN = -65;
  static constexpr int LARGEST_POWER_OF_TEN = 38;
  static float from_bits(u64 bits) noexcept { return std::bit_cast<float>(u32(bits)); }
};

// Half precision where the compiler has it (clang 14 on x86-64 does not).
#ifdef __FLT16_MAX__
template <>
struct FloatInfo<_Float16> {
  using Bits = u16;
  static constexpr int MANTISSA_EXPLICIT_BITS = 10;
  static constexpr int MINIMUM_EXPONENT = -15;
  static constexpr int INFINITE_POWER = 0x1F;
  static constexpr int SIGN_INDEX = 15;
  // Lower than the normal values need (-22): a subnormal tie has a small
  // odd part, so any 5^-q below 2^64 can divide the mantissa.
  static constexpr int MIN_EXPONENT_ROUND_TO_EVEN = -27;
  static constexpr int MAX_EXPONENT_ROUND_TO_EVEN = 5;
  static constexpr int MIN_EXPONENT_FAST_PATH = -4;
  static constexpr int MAX_EXPONENT_FAST_PATH = 4;
  static constexpr int MAX_EXPONENT_DISGUISED_FAST_PATH = 7;
  static constexpr u64 MAX_MANTISSA_FAST_PATH = u64{2} << MANTISSA_EXPLICIT_BITS;
  static constexpr int SMALLEST_POWER_OF_TEN = -27;
  static constexpr int LARGEST_POWER_OF_TEN = 4;
  static _Float16 from_bits(u64 bits) noexcept { return std::bit_cast<_Float16>(u16(bits)); }
};
#endif

// A value as its biased exponent field and mantissa field; an exponent
// below zero means the method could not decide and another must.
struct BiasedFp {
  u64 mantissa;
  i32 power2;
  friend constexpr bool operator==(const BiasedFp&, const BiasedFp&) noexcept = default;
};

template <class F>
F to_float(BiasedFp fp, bool negative) noexcept {
  using I = FloatInfo<F>;
  u64 bits = fp.mantissa | (u64(fp.power2) << I::MANTISSA_EXPLICIT_BITS);
  if (negative) bits |= u64{1} << I::SIGN_INDEX;
  return I::from_bits(bits);
}

}  // namespace vorx::core::num::dec2flt
