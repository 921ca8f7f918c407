// Shortest and exact digits by exact arithmetic: the value, the ends of its
// rounding interval and the scale 10^k are bignums with value / 10^k =
// mant / scale, and each digit is a quotient of at most 9.
#include "vorx/core/num/flt2dec/strategy/dragon.hpp"

#include "vorx/core/num/fmt/digits.hpp"
#include "vorx/core/num/flt2dec/bignum.hpp"

namespace vorx::core::num::imp::flt2dec::strategy::dragon {

namespace {

using bignum::Big64x20;

// The operations of Big64x20 that the shortest search uses, on a u128.
struct Wide128 {
  u128 v = 0;
  static Wide128 from_u64(u64 x) noexcept { return Wide128{x}; }
  Wide128& add(const Wide128& o) noexcept { v += o.v; return *this; }
  Wide128& sub(const Wide128& o) noexcept { v -= o.v; return *this; }
  Wide128& mul_small(u64 x) noexcept { v *= x; return *this; }
  Wide128& mul_pow2(usize bits) noexcept { v <<= bits; return *this; }
  Wide128& mul_pow10(usize e) noexcept {
    for (; e >= 19; e -= 19) v *= core::num::imp::fmt::POW10[19];
    v *= core::num::imp::fmt::POW10[e];
    return *this;
  }
  friend auto operator<=>(const Wide128& a, const Wide128& b) noexcept { return a.v <=> b.v; }
  friend bool operator==(const Wide128& a, const Wide128& b) noexcept { return a.v == b.v; }
};

// mant / scale < 10 as one digit, leaving the remainder in mant (the four
// multiples keep it to four comparisons).
template <class N>
struct Multiples {
  N x1, x2, x4, x8;
  explicit Multiples(const N& scale) noexcept : x1(scale), x2(scale), x4(scale), x8(scale) {
    x2.mul_pow2(1);
    x4.mul_pow2(2);
    x8.mul_pow2(3);
  }
  u32 digit(N& mant) const noexcept {
    u32 d = 0;
    if (mant >= x8) {
      mant.sub(x8);
      d += 8;
    }
    if (mant >= x4) {
      mant.sub(x4);
      d += 4;
    }
    if (mant >= x2) {
      mant.sub(x2);
      d += 2;
    }
    if (mant >= x1) {
      mant.sub(x1);
      d += 1;
    }
    return d;
  }
};

// Sets mant / scale = value / 10^k.
template <class N>
void scale_to(N& scale, N* values, usize count, i16 binary_exp, i16 k) noexcept {
  if (binary_exp < 0) {
    scale.mul_pow2(static_cast<usize>(-binary_exp));
  } else {
    for (usize i = 0; i < count; ++i) values[i].mul_pow2(static_cast<usize>(binary_exp));
  }
  if (k >= 0) {
    scale.mul_pow10(static_cast<usize>(k));
  } else {
    for (usize i = 0; i < count; ++i) values[i].mul_pow10(static_cast<usize>(-k));
  }
}

template <class N>
Digits shortest_with(const Decoded& d, char* buf) noexcept {
  // With inclusive ends a value on an end still counts as inside.
  const auto beyond_low = [&](const N& mant, const N& minus) {
    return d.inclusive ? mant <= minus : mant < minus;
  };
  const auto beyond_high = [&](const N& upper, const N& scale) {
    return d.inclusive ? upper >= scale : upper > scale;
  };

  i16 k = estimate_scaling_factor(d.mant + d.plus, d.exp);
  N v[3] = {N::from_u64(d.mant), N::from_u64(d.minus), N::from_u64(d.plus)};
  N& mant = v[0];
  N& minus = v[1];
  N& plus = v[2];
  N scale = N::from_u64(1);
  scale_to(scale, v, 3, d.exp, k);

  // The upper end must stay below 10^k (the estimate can be one low).
  N upper = mant;
  upper.add(plus);
  if (beyond_high(upper, scale)) {
    ++k;
  } else {
    mant.mul_small(10);
    minus.mul_small(10);
    plus.mul_small(10);
  }

  const Multiples<N> m(scale);
  usize i = 0;
  bool down = false;
  bool up = false;
  for (;;) {
    buf[i++] = static_cast<char>('0' + m.digit(mant));
    // Stopping here (rounding down) or one unit up stays inside the interval.
    down = beyond_low(mant, minus);
    upper = mant;
    upper.add(plus);
    up = beyond_high(upper, scale);
    if (down || up || i == MAX_SIG_DIGITS) break;
    mant.mul_small(10);
    minus.mul_small(10);
    plus.mul_small(10);
  }
  // Round up when only that works, or when both do and the remainder is at
  // least one half (the nearer candidate; the upper one on a tie).
  if (up) {
    N twice = mant;
    twice.mul_pow2(1);
    if (!down || twice >= scale) {
      const char c = round_up(buf, i);
      if (c != 0) {
        buf[i++] = c;
        ++k;
      }
    }
  }
  return Digits{i, k};
}

// The values and the scale above stay below 16 * 10 * scale and
// 10 * (mant + plus) * 2^exp * 10^-k: when those fit 128 bits, machine
// arithmetic does the same work. (1701 / 512 is just above log2(10).)
bool fits_128(const Decoded& d) noexcept {
  // k is the estimate or one more: the most ten can be raised to on each side.
  const i32 est = estimate_scaling_factor(d.mant + d.plus, d.exp);
  const i32 up = est + 1 > 0 ? est + 1 : 0;
  const i32 down = est < 0 ? -est : 0;
  const auto pow10_bits = [](i32 n) { return ((n * 1701) >> 9) + 1; };
  const i32 scale_bits = (d.exp < 0 ? -d.exp : 0) + pow10_bits(up) + 1;
  const i32 value_bits = 64 - __builtin_clzll(d.mant + d.plus) + (d.exp > 0 ? d.exp : 0) + pow10_bits(down);
  return scale_bits + 8 <= 127 && value_bits + 4 <= 127;
}

}  // namespace

Digits format_shortest(const Decoded& d, char* buf) noexcept {
  if (fits_128(d)) return shortest_with<Wide128>(d, buf);
  return shortest_with<Big64x20>(d, buf);
}

Digits format_shortest_bignum(const Decoded& d, char* buf) noexcept { return shortest_with<Big64x20>(d, buf); }

// The exact digits when the value splits into a 64-bit integral part and a
// fraction of at most 60 bits (2^-60 <= 2^exp, mant * 2^exp < 2^63): the
// same digits as with bignums, by machine arithmetic. Values from about
// 2^-8 to 2^63, where most fixed-precision output is asked for.
bool format_exact_fixed_point(const Decoded& d, char* buf, usize len, i16 limit, Digits& out) noexcept {
  using core::num::imp::fmt::count_digits;
  using core::num::imp::fmt::POW10;
  if (d.exp < -60 || d.exp > 8) return false;
  const u32 s = d.exp < 0 ? static_cast<u32>(-d.exp) : 0;
  const u64 integral = d.exp < 0 ? d.mant >> s : d.mant << d.exp;
  const u64 mask = (u64{1} << s) - 1;
  u64 frac = d.mant & mask;
  const u64 half = s > 0 ? u64{1} << (s - 1) : 0;

  // The decimal exponent: the integral digits, or minus the fraction's
  // leading zeros (at most 18 of them in 60 bits).
  i32 k = 0;
  usize ni = 0;
  if (integral > 0) {
    ni = count_digits(integral);
    k = static_cast<i32>(ni);
  } else {
    while (frac * 10 >> s == 0) {
      frac *= 10;
      --k;
    }
  }
  usize n = k > limit ? (static_cast<usize>(k - limit) < len ? static_cast<usize>(k - limit) : len) : 0;
  if (n == 0 && k < limit) {
    out = Digits{0, static_cast<i16>(k)};
    return true;
  }

  // Round up when what is left exceeds one half of the last place, or is
  // exactly one half after an odd digit.
  bool up = false;
  if (n < ni) {
    // Cut inside the integral part: rest = integral mod 10^r, plus frac.
    if (n > 0) core::num::imp::fmt::decimal_u64(integral / POW10[ni - n], buf + n);
    const u64 unit = POW10[ni - n];
    const u64 rest = integral % unit;
    const u128 twice = u128{rest} * 2;
    if (twice > unit || (twice == unit && (frac != 0 || (n > 0 && ((buf[n - 1] - '0') & 1))))) up = true;
  } else {
    if (ni > 0) core::num::imp::fmt::decimal_u64(integral, buf + ni);
    usize i = ni;
    for (; i < n; ++i) {
      if (frac == 0) break;
      frac *= 10;
      buf[i] = static_cast<char>('0' + (frac >> s));
      frac &= mask;
    }
    if (frac == 0) {
      for (; i < n; ++i) buf[i] = '0';
    } else if (n == 0) {
      // No digit: the value is frac / 2^s * 10^limit; a tie rounds down.
      up = frac > half;
    } else {
      up = frac > half || (frac == half && ((buf[n - 1] - '0') & 1));
    }
  }
  if (up) {
    const char c = round_up(buf, n);
    if (c != 0) {
      ++k;
      if (k > limit && n < len) buf[n++] = c;
    }
  }
  out = Digits{n, static_cast<i16>(k)};
  return true;
}

Digits format_exact(const Decoded& d, char* buf, usize len, i16 limit) noexcept {
  if (Digits r; format_exact_fixed_point(d, buf, len, limit, r)) return r;
  return format_exact_bignum(d, buf, len, limit);
}

Digits format_exact_bignum(const Decoded& d, char* buf, usize len, i16 limit) noexcept {
  i16 k = estimate_scaling_factor(d.mant, d.exp);
  Big64x20 mant = Big64x20::from_u64(d.mant);
  Big64x20 scale = Big64x20::from_u64(1);
  scale_to(scale, &mant, 1, d.exp, k);
  // From here on mant / scale = value / 10^(k-1), in [1, 10).
  if (mant >= scale) {
    ++k;
  } else {
    mant.mul_small(10);
  }

  usize n = 0;
  if (k > limit) n = static_cast<usize>(static_cast<i32>(k) - limit) < len ? static_cast<usize>(k - limit) : len;
  if (n > 0) {
    const Multiples<Big64x20> m(scale);
    for (usize i = 0; i < n; ++i) {
      if (mant.is_zero()) {
        // The rest is exact zeros.
        for (usize j = i; j < n; ++j) buf[j] = '0';
        return Digits{n, k};
      }
      buf[i] = static_cast<char>('0' + m.digit(mant));
      mant.mul_small(10);
    }
  } else if (k < limit) {
    // Below a tenth of the last place: nothing to round up.
    return Digits{0, k};
  }

  // mant / scale is now ten times what is left below the last digit.
  Big64x20 half = scale;
  half.mul_small(5);
  const auto order = mant <=> half;
  const bool odd = n > 0 && ((buf[n - 1] - '0') & 1) != 0;
  if (order > 0 || (order == 0 && odd)) {
    const char c = round_up(buf, n);
    if (c != 0) {
      ++k;
      if (k > limit && n < len) buf[n++] = c;
    }
  }
  return Digits{n, k};
}

}  // namespace vorx::core::num::imp::flt2dec::strategy::dragon
