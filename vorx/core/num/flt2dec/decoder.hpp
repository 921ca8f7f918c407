// Decoding a binary floating-point value into the pieces that digit
// generation and parsing work with.
//
// A value is taken by its bit pattern and a FloatFormat that says how wide
// its fields are, so the same code serves f16, f32 and f64 (and needs no
// compiler support for the 16-bit type).
//
//   auto [negative, full] = decode(F64, std::bit_cast<u64>(x));
//   if (full.category == Category::Finite) { full.finite.mant ... }
//
// A finite value is mant * 2^exp exactly. Its rounding interval, the values
// that read back as it, runs from (mant - minus) * 2^exp to
// (mant + plus) * 2^exp; the ends belong to it when `inclusive` (the stored
// significand is even, so round-half-to-even picks this value on a tie).
#pragma once

#include <bit>

#include "vorx/core/base/types.hpp"

namespace vorx::core::num::imp::flt2dec {

// The layout of an IEEE 754 binary format: sign bit, exponent field, fraction field.
struct FloatFormat {
  u8 fraction_bits;  // p: the stored fraction field
  u8 exponent_bits;
  // The exponent bias B.
  constexpr i32 bias() const noexcept { return (i32{1} << (exponent_bits - 1)) - 1; }
  constexpr u64 fraction_mask() const noexcept { return (u64{1} << fraction_bits) - 1; }
  constexpr u32 exponent_max() const noexcept { return (u32{1} << exponent_bits) - 1; }
  constexpr u64 sign_bit() const noexcept { return u64{1} << (fraction_bits + exponent_bits); }
  constexpr u64 magnitude_mask() const noexcept { return sign_bit() - 1; }
};

inline constexpr FloatFormat F16{10, 5};
inline constexpr FloatFormat F32{23, 8};
inline constexpr FloatFormat F64{52, 11};

// A finite non-zero value, mant * 2^exp, with its rounding interval.
struct Decoded {
  u64 mant;
  u64 minus;
  u64 plus;
  i16 exp;
  bool inclusive;

  friend constexpr bool operator==(const Decoded&, const Decoded&) = default;
};

enum class Category : u8 { Nan, Infinite, Zero, Finite };

struct FullDecoded {
  Category category;
  Decoded finite;  // meaningful for Category::Finite only

  friend constexpr bool operator==(const FullDecoded&, const FullDecoded&) = default;
};

struct DecodeResult {
  bool negative;  // the sign bit (also on NaN and zero)
  FullDecoded full;
};

constexpr DecodeResult decode(FloatFormat fmt, u64 bits) noexcept {
  const bool negative = (bits & fmt.sign_bit()) != 0;
  const u64 fraction = bits & fmt.fraction_mask();
  const u32 biased = static_cast<u32>((bits >> fmt.fraction_bits) & fmt.exponent_max());
  const i32 p = fmt.fraction_bits;
  const i32 b = fmt.bias();
  const bool even = (fraction & 1) == 0;
  FullDecoded full{Category::Finite, Decoded{0, 0, 0, 0, false}};
  if (biased == fmt.exponent_max()) {
    full.category = fraction == 0 ? Category::Infinite : Category::Nan;
  } else if (biased == 0) {
    if (fraction == 0) {
      full.category = Category::Zero;
    } else {
      full.finite = Decoded{fraction << 1, 1, 1, static_cast<i16>(1 - b - p - 1), even};
    }
  } else {
    const u64 significand = (u64{1} << p) | fraction;
    const i32 e = static_cast<i32>(biased);
    // The lowest value of a binade has a closer neighbour below than above.
    if (fraction == 0) {
      full.finite = Decoded{significand << 2, 1, 2, static_cast<i16>(e - b - p - 2), even};
    } else {
      full.finite = Decoded{significand << 1, 1, 1, static_cast<i16>(e - b - p - 1), even};
    }
  }
  return DecodeResult{negative, full};
}

inline constexpr DecodeResult decode(double v) noexcept { return decode(F64, std::bit_cast<u64>(v)); }
inline constexpr DecodeResult decode(float v) noexcept { return decode(F32, std::bit_cast<u32>(v)); }

}  // namespace vorx::core::num::imp::flt2dec
