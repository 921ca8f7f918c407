#include "vorx/core/num/dec2flt/lemire.hpp"

#include "vorx/core/num/dec2flt/table.hpp"

namespace vorx::core::num::dec2flt {

namespace {

using table::POWER_OF_FIVE_128;

constexpr int SMALLEST_POWER_OF_FIVE = -342;

struct U128 {
  u64 lo, hi;
};

U128 full_multiplication(u64 a, u64 b) noexcept {
  const unsigned __int128 r = static_cast<unsigned __int128>(a) * b;
  return {u64(r), u64(r >> 64)};
}

// w * 5^q to `precision` bits past the leading one: the high word of the
// product with the table's high half, refined with its low half only when
// the bits that matter are all ones (a carry could still reach them).
U128 compute_product_approx(i64 q, u64 w, int precision) noexcept {
  const u64 mask = precision < 64 ? ~u64{0} >> precision : ~u64{0};
  const usize index = usize(q - SMALLEST_POWER_OF_FIVE);
  const u64 hi5 = POWER_OF_FIVE_128[index][0];
  const u64 lo5 = POWER_OF_FIVE_128[index][1];
  U128 first = full_multiplication(w, hi5);
  if ((first.hi & mask) == mask) {
    const U128 second = full_multiplication(w, lo5);
    first.lo += second.hi;
    if (second.hi > first.lo) ++first.hi;
  }
  return first;
}

// floor(log2(10^q)) + 63, exact for |q| within the table.
int power(int q) noexcept { return ((q * (152170 + 65536)) >> 16) + 63; }

}  // namespace

template <class F>
BiasedFp compute_float(i64 q, u64 w) noexcept {
  using I = FloatInfo<F>;
  const BiasedFp zero{0, 0};
  const BiasedFp inf{0, I::INFINITE_POWER};
  const BiasedFp undecided{0, -1};
  if (w == 0 || q < I::SMALLEST_POWER_OF_TEN) return zero;
  if (q > I::LARGEST_POWER_OF_TEN) return inf;

  const int lz = __builtin_clzll(w);
  w <<= lz;
  const U128 product = compute_product_approx(q, w, I::MANTISSA_EXPLICIT_BITS + 3);
  // The table's value was rounded up; where a product of all ones could
  // still carry past the half-way point the answer is not certain. Outside
  // [-27, 55] that cannot happen (the product is exact, or ties cannot
  // occur).
  if (product.lo == ~u64{0} && (q < -27 || q > 55)) return undecided;

  const int upperbit = int(product.hi >> 63);
  const int shift = upperbit + 64 - I::MANTISSA_EXPLICIT_BITS - 3;
  u64 mantissa = product.hi >> shift;
  int power2 = power(int(q)) + upperbit - lz - I::MINIMUM_EXPONENT;

  if (power2 <= 0) {
    // Subnormal, or zero after the shift.
    if (-power2 + 1 >= 64) return zero;
    // A tie is possible only near q = 0, which for f64 and f32 is far from
    // the subnormals; for f16 it is not, and the exact path decides it.
    if (product.lo <= 1 && q >= I::MIN_EXPONENT_ROUND_TO_EVEN && q <= I::MAX_EXPONENT_ROUND_TO_EVEN)
      return undecided;
    mantissa >>= -power2 + 1;
    mantissa += mantissa & 1;
    mantissa >>= 1;
    // Rounding up may have made it the smallest normal value.
    power2 = mantissa >= (u64{1} << I::MANTISSA_EXPLICIT_BITS) ? 1 : 0;
    return {mantissa, power2};
  }

  // An exact half-way product rounds to even, not up.
  if (product.lo <= 1 && q >= I::MIN_EXPONENT_ROUND_TO_EVEN && q <= I::MAX_EXPONENT_ROUND_TO_EVEN &&
      (mantissa & 3) == 1 && (mantissa << shift) == product.hi)
    mantissa &= ~u64{1};

  mantissa += mantissa & 1;
  mantissa >>= 1;
  if (mantissa >= (u64{2} << I::MANTISSA_EXPLICIT_BITS)) {
    mantissa = u64{1} << I::MANTISSA_EXPLICIT_BITS;
    ++power2;
  }
  mantissa &= ~(u64{1} << I::MANTISSA_EXPLICIT_BITS);
  if (power2 >= I::INFINITE_POWER) return inf;
  return {mantissa, power2};
}

template BiasedFp compute_float<double>(i64, u64) noexcept;
template BiasedFp compute_float<float>(i64, u64) noexcept;
#ifdef __FLT16_MAX__
template BiasedFp compute_float<_Float16>(i64, u64) noexcept;
#endif

}  // namespace vorx::core::num::dec2flt
