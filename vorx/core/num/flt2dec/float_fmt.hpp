// Display, Debug, LowerExp and UpperExp of f16 (_Float16), f32 (float) and
// f64 (double).
//
//   {}      shortest digits that read back as the value: 0.1, 1e20 as
//           100000000000000000000, -0
//   {:.3}   exactly 3 fraction digits, correctly rounded (ties to even)
//   {:?}    shortest; at least one fraction digit (1.0), exponent form
//           below 1e-4 and from 1e16 on, compared in the value's own type
//   {:e}    shortest in exponent form (1.2345e3); {:.3e} with 4 digits
//   NaN is "NaN" (never signed), infinity "inf"; "+" adds a plus sign, "0"
//   pads with zeros after the sign, width/fill/alignment as for integers.
//
// The workers take the value by its bit pattern and format, so compiled
// code can call them for every width; the trait specialisations below are
// the C++ face.
#pragma once

#include <bit>

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/fmt/fwd.hpp"
#include "vorx/core/num/flt2dec/decoder.hpp"
#include "vorx/core/num/flt2dec/flt2dec.hpp"

namespace vorx::core::fmt::flt {

using core::num::imp::flt2dec::FloatFormat;
using core::num::imp::flt2dec::Sign;

// Shortest digits, at least min_precision fraction digits.
VORX_API Result float_to_decimal_common_shortest(Formatter& f, FloatFormat fmt, u64 bits, Sign sign,
                                                 usize min_precision);
// Exactly `precision` fraction digits.
VORX_API Result float_to_decimal_common_exact(Formatter& f, FloatFormat fmt, u64 bits, Sign sign,
                                              usize precision);
VORX_API Result float_to_exponential_common_shortest(Formatter& f, FloatFormat fmt, u64 bits, Sign sign,
                                                     bool upper);
// precision + 1 significant digits; panics when that is above 1024.
VORX_API Result float_to_exponential_common_exact(Formatter& f, FloatFormat fmt, u64 bits, Sign sign,
                                                  usize precision, bool upper);

// The traits, choosing by the formatter's options.
VORX_API Result float_display(FloatFormat fmt, u64 bits, Formatter& f);
VORX_API Result float_debug(FloatFormat fmt, u64 bits, Formatter& f);
VORX_API Result float_exp(FloatFormat fmt, u64 bits, bool upper, Formatter& f);

// The formatting functions of argument slots, for code that builds its own
// Arguments: the value pointer points at an f64 or f32, or at the 16-bit
// pattern of an f16. Each chooses by the formatter's options as above.
VORX_API Result f64_display(const void* value, Formatter& f);
VORX_API Result f64_debug(const void* value, Formatter& f);
VORX_API Result f64_lower_exp(const void* value, Formatter& f);
VORX_API Result f64_upper_exp(const void* value, Formatter& f);
VORX_API Result f32_display(const void* value, Formatter& f);
VORX_API Result f32_debug(const void* value, Formatter& f);
VORX_API Result f32_lower_exp(const void* value, Formatter& f);
VORX_API Result f32_upper_exp(const void* value, Formatter& f);
VORX_API Result f16_display(const void* value, Formatter& f);
VORX_API Result f16_debug(const void* value, Formatter& f);
VORX_API Result f16_lower_exp(const void* value, Formatter& f);
VORX_API Result f16_upper_exp(const void* value, Formatter& f);

// The bit pattern of the value of format fmt nearest to x (ties to even;
// infinity past the largest finite value), for positive normal x.
constexpr u64 nearest_bits(FloatFormat fmt, double x) noexcept {
  const u64 b = std::bit_cast<u64>(x);
  const i32 biased = static_cast<i32>((b >> 52) & 0x7FF);
  const u64 m = (b & ((u64{1} << 52) - 1)) | (u64{1} << 52);  // x = m * 2^(biased - 1075)
  const i32 p = fmt.fraction_bits;
  const i32 emin = 1 - fmt.bias();
  i32 lg = biased - 1023;
  if (lg < emin) lg = emin;
  const i32 shift = (lg - p) - (biased - 1075);
  if (shift > 53) return 0;
  u64 mant = m >> shift;
  const u64 rem = m & ((u64{1} << shift) - 1);
  const u64 half = shift > 0 ? u64{1} << (shift - 1) : 0;
  if (shift > 0 && (rem > half || (rem == half && (mant & 1)))) ++mant;
  i32 e = lg;
  if (mant == (u64{1} << (p + 1))) {
    mant >>= 1;
    ++e;
  }
  const i32 field = mant >> p ? e + fmt.bias() : 0;
  if (field >= static_cast<i32>(fmt.exponent_max())) return u64{fmt.exponent_max()} << p;
  return (static_cast<u64>(field) << p) | (mant & fmt.fraction_mask());
}

// Debug switches to the exponent form for magnitudes below the format's
// nearest value to 1e-4 or from its nearest value to 1e16 on.
constexpr u64 debug_lower_bound(FloatFormat fmt) noexcept { return nearest_bits(fmt, 1e-4); }
constexpr u64 debug_upper_bound(FloatFormat fmt) noexcept { return nearest_bits(fmt, 1e16); }

template <class T>
struct FloatTraits;
template <>
struct FloatTraits<double> {
  static constexpr FloatFormat format = core::num::imp::flt2dec::F64;
  static u64 bits(double v) noexcept { return std::bit_cast<u64>(v); }
};
template <>
struct FloatTraits<float> {
  static constexpr FloatFormat format = core::num::imp::flt2dec::F32;
  static u64 bits(float v) noexcept { return std::bit_cast<u32>(v); }
};
#ifdef __FLT16_MAX__
template <>
struct FloatTraits<_Float16> {
  static constexpr FloatFormat format = core::num::imp::flt2dec::F16;
  static u64 bits(_Float16 v) noexcept { return std::bit_cast<u16>(v); }
};
#endif

template <class T>
concept Float = requires(T v) { FloatTraits<T>::bits(v); };

}  // namespace vorx::core::fmt::flt

namespace vorx::core::fmt {

template <flt::Float T>
struct Display<T, void> {
  static Result fmt(const T& v, Formatter& f) {
    return flt::float_display(flt::FloatTraits<T>::format, flt::FloatTraits<T>::bits(v), f);
  }
};
template <flt::Float T>
struct Debug<T, void> {
  static Result fmt(const T& v, Formatter& f) {
    return flt::float_debug(flt::FloatTraits<T>::format, flt::FloatTraits<T>::bits(v), f);
  }
};
template <flt::Float T>
struct LowerExp<T, void> {
  static Result fmt(const T& v, Formatter& f) {
    return flt::float_exp(flt::FloatTraits<T>::format, flt::FloatTraits<T>::bits(v), false, f);
  }
};
template <flt::Float T>
struct UpperExp<T, void> {
  static Result fmt(const T& v, Formatter& f) {
    return flt::float_exp(flt::FloatTraits<T>::format, flt::FloatTraits<T>::bits(v), true, f);
  }
};

}  // namespace vorx::core::fmt
