// Shortest and exact digits by 64-bit fixed-point arithmetic: the value
// (and its interval) is scaled by a cached power of ten so that its binary
// exponent lands in [ALPHA, GAMMA]; the integral part then fits 32 bits and
// fraction digits come out by multiplying by ten. The scaling is off by at
// most one unit, so every answer is checked against that error and given up
// when it could be wrong.
#include "vorx/core/num/flt2dec/strategy/grisu.hpp"

#include <array>

#include "vorx/core/num/fmt/digits.hpp"
#include "vorx/core/num/flt2dec/strategy/cached_pow10.hpp"

namespace vorx::core::num::imp::flt2dec::strategy::grisu {

namespace {

constexpr i16 ALPHA = -60;
constexpr i16 GAMMA = -32;

// f * 2^e.
struct Fp {
  u64 f;
  i16 e;

  // Shifts the top bit into bit 63.
  Fp normalize() const noexcept {
    const int shift = __builtin_clzll(f);
    return Fp{f << shift, static_cast<i16>(e - shift)};
  }
  // Rewrites with exponent e (not above this one's; no bits are lost then).
  Fp normalize_to(i16 to) const noexcept {
    return Fp{f << (e - to), to};
  }
  // The product, rounded to 64 bits.
  Fp mul(const Fp& other) const noexcept {
    const u128 p = u128{f} * other.f;
    return Fp{static_cast<u64>((p + (u128{1} << 63)) >> 64), static_cast<i16>(e + other.e + 64)};
  }
};

// The cached power 10^k that brings a normalised value with binary exponent
// e_p into [ALPHA, GAMMA]: its exponent e must satisfy
// ALPHA <= e_p + e + 64 <= GAMMA. The table's exponents grow by 26 or 27 per
// entry, less than the width of that range, so one always does; which one
// is looked up by e_p.
struct Cached {
  i16 k;
  Fp pow;
};

constexpr i32 MIN_EXPONENT = -1140;  // below every normalised f64 value or bound (-1137)
constexpr i32 MAX_EXPONENT = 966;    // above every one (962)

constexpr std::array<u8, MAX_EXPONENT - MIN_EXPONENT + 1> make_index_by_exponent() {
  std::array<u8, MAX_EXPONENT - MIN_EXPONENT + 1> t{};
  for (i32 ep = MIN_EXPONENT; ep <= MAX_EXPONENT; ++ep) {
    usize idx = 0;
    while (idx + 1 < CACHED_POW10_COUNT && ep + CACHED_POW10[idx].e + 64 < ALPHA) ++idx;
    t[static_cast<usize>(ep - MIN_EXPONENT)] = static_cast<u8>(idx);
  }
  return t;
}
constexpr auto INDEX_BY_EXPONENT = make_index_by_exponent();

constexpr bool every_exponent_has_a_power() {
  for (i32 ep = MIN_EXPONENT; ep <= MAX_EXPONENT; ++ep) {
    const i32 e = ep + CACHED_POW10[INDEX_BY_EXPONENT[static_cast<usize>(ep - MIN_EXPONENT)]].e + 64;
    if (e < ALPHA || e > GAMMA) return false;
  }
  return true;
}
static_assert(every_exponent_has_a_power());

__attribute__((always_inline)) inline Cached cached_power(i32 ep) noexcept {
  const CachedPow10& c = CACHED_POW10[INDEX_BY_EXPONENT[static_cast<usize>(ep - MIN_EXPONENT)]];
  return Cached{c.k, Fp{c.f, c.e}};
}

constexpr u32 POW10_U32[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// The largest kappa with 10^kappa <= x (x > 0), and that power.
struct Pow10 {
  u32 kappa;
  u32 ten_kappa;
};
inline Pow10 max_pow10_no_more_than(u32 x) noexcept {
  // 1233 / 4096 is just below log10(2); for 32-bit x the guess is exact or
  // one too high.
  const u32 bits = 32 - static_cast<u32>(__builtin_clz(x));
  u32 kappa = (bits * 1233) >> 12;
  if (x < POW10_U32[kappa]) --kappa;
  return Pow10{kappa, POW10_U32[kappa]};
}

// The quotient and remainder of x by the constant 10^kappa: a switch, so
// that each division is a multiplication.
inline u32 div_pow10(u32& x, u32 kappa) noexcept {
  u32 q = 0;
  switch (kappa) {
#define VORX_DIV_CASE(n, p) \
  case n:                   \
    q = x / p;              \
    x = x % p;              \
    break;
    VORX_DIV_CASE(0, 1u)
    VORX_DIV_CASE(1, 10u)
    VORX_DIV_CASE(2, 100u)
    VORX_DIV_CASE(3, 1000u)
    VORX_DIV_CASE(4, 10000u)
    VORX_DIV_CASE(5, 100000u)
    VORX_DIV_CASE(6, 1000000u)
    VORX_DIV_CASE(7, 10000000u)
    VORX_DIV_CASE(8, 100000000u)
    VORX_DIV_CASE(9, 1000000000u)
#undef VORX_DIV_CASE
    default: __builtin_unreachable();
  }
  return q;
}

// Moves the last digit down towards the value v while that stays inside
// the interval and gets closer, then checks that the answer is certain.
// All quantities are in the scaled units: remainder = plus1 - w (w the
// digits so far), threshold = plus1 - minus1, plus1v = plus1 - v, ten_kappa
// the unit of the last digit, ulp the error of the scaled values.
__attribute__((always_inline)) inline Option<Digits> round_and_weed(char* buf, usize len, i16 exp, u64 remainder, u64 threshold, u64 plus1v,
                              u64 ten_kappa, u64 ulp) noexcept {
  const u64 plus1v_down = plus1v + ulp;  // plus1 - (v - 1 ulp)
  const u64 plus1v_up = plus1v - ulp;    // plus1 - (v + 1 ulp)
  u64 plus1w = remainder;
  char& last = buf[len - 1];
  // Lower the digit while w stays in the interval and nears v + 1 ulp.
  while (plus1w < plus1v_up && threshold - plus1w >= ten_kappa &&
         (plus1w + ten_kappa < plus1v_up || plus1v_up - plus1w >= plus1w + ten_kappa - plus1v_up)) {
    --last;
    plus1w += ten_kappa;
  }
  // Had v - 1 ulp wanted another step, the closest candidate is uncertain.
  if (plus1w < plus1v_down && threshold - plus1w >= ten_kappa &&
      (plus1w + ten_kappa < plus1v_down || plus1v_down - plus1w >= plus1w + ten_kappa - plus1v_down)) {
    return None;
  }
  // w must lie in the interval narrowed by the error on both sides.
  if (2 * ulp <= plus1w && plus1w <= threshold - 4 * ulp) return Some(Digits{len, exp});
  return None;
}

// Whether digits with the given remainder below their last place (in units
// where that place is ten_kappa, with an error of ulp) round down or up
// beyond doubt; None if the error straddles one half.
Option<Digits> possibly_round(char* buf, usize cap, usize len, i16 exp, i16 limit, u64 remainder,
                              u64 ten_kappa, u64 ulp) noexcept {
  if (ulp >= ten_kappa || ten_kappa - ulp <= ulp) return None;
  // remainder + ulp < ten_kappa / 2
  if (ten_kappa - remainder > remainder && ten_kappa - 2 * remainder > 2 * ulp) {
    return Some(Digits{len, exp});
  }
  // remainder - ulp > ten_kappa / 2
  if (remainder > ulp && ten_kappa - (remainder - ulp) < remainder - ulp) {
    const char c = round_up(buf, len);
    if (c != 0) {
      ++exp;
      if (exp > limit && len < cap) buf[len++] = c;
    }
    return Some(Digits{len, exp});
  }
  return None;
}

}  // namespace

Option<Digits> format_shortest_opt(const Decoded& d, char* buf) noexcept {
  // The bounds, normalised together.
  const Fp plus0 = Fp{d.mant + d.plus, d.exp}.normalize();
  const Fp minus0 = Fp{d.mant - d.minus, d.exp}.normalize_to(plus0.e);
  const Fp v0 = Fp{d.mant, d.exp}.normalize_to(plus0.e);
  const Cached cached = cached_power(plus0.e);
  const Fp plus = plus0.mul(cached.pow);
  const Fp minus = minus0.mul(cached.pow);
  const Fp v = v0.mul(cached.pow);

  // Each product is off by less than one unit: widen the interval by one
  // unit on each side. Digits that leave even the widened interval cannot
  // be shortest; whether they are in the true one is settled at the end.
  const u64 plus1 = plus.f + 1;
  const u64 minus1 = minus.f - 1;
  const u32 e = static_cast<u32>(-plus.e);
  const u64 frac_mask = (u64{1} << e) - 1;
  const u32 plus1int = static_cast<u32>(plus1 >> e);
  u64 plus1frac = plus1 & frac_mask;
  const Pow10 top = max_pow10_no_more_than(plus1int);
  const i16 exp = static_cast<i16>(static_cast<i32>(top.kappa) + 1 - cached.k);
  const u64 delta1 = plus1 - minus1;
  const u64 delta1frac = delta1 & frac_mask;

  usize i = 0;
  if (delta1 <= (u64{1} << e)) {
    // The usual case: the interval is narrower than one integral unit, so
    // the integral digits can only stop where all below them are zeros
    // (after the trailing zeros are dropped, if the fraction is inside the
    // interval already). Write them all at once.
    const usize n = top.kappa + 1;
    core::num::imp::fmt::decimal_u64(plus1int, buf + n);
    if (plus1frac < delta1) {
      usize zeros = 0;
      while (zeros + 1 < n && buf[n - 1 - zeros] == '0') ++zeros;
      const u64 ten_kappa = u64{POW10_U32[zeros]} << e;
      // Stopping after the leading digits leaves the zeros as remainder.
      return round_and_weed(buf, n - zeros, exp, plus1frac, delta1, plus1 - v.f, ten_kappa, 1);
    }
    i = n;
  } else {
    // Integral digits, one at a time, until inside the interval.
    u32 remainder = plus1int;
    for (i32 kappa = static_cast<i32>(top.kappa);; --kappa) {
    const u32 q = div_pow10(remainder, static_cast<u32>(kappa));
    buf[i++] = static_cast<char>('0' + q);
    const u64 plus1rem = (u64{remainder} << e) + plus1frac;
    if (plus1rem < delta1) {
      // Inside the widened interval.
      const u64 ten_kappa = u64{POW10_U32[kappa]} << e;
      return round_and_weed(buf, i, exp, plus1rem, delta1, plus1 - v.f, ten_kappa, 1);
    }
    if (kappa == 0) break;
    }
  }

  // Fraction digits, with the error growing tenfold per digit.
  u64 frac = plus1frac;
  u64 threshold = delta1frac;
  u64 ulp = 1;
  // What is left of plus1 below the digits only shrinks as digits are
  // added, so if it is still above the interval's width after j digits it
  // was after every shorter count too: take j digits with one
  // multiplication when that holds. (j keeps delta1 * 10^j below 2^e;
  // 1233 / 4096 is just below log10(2).)
  const u32 room = e - (64 - static_cast<u32>(__builtin_clzll(threshold | 1)));
  u32 j = (room * 1233) >> 12;
  if (j + i + 1 > MAX_SIG_DIGITS) j = static_cast<u32>(MAX_SIG_DIGITS - i - 1);
  if (j >= 2) {
    const u64 scale = core::num::imp::fmt::POW10[j];
    const u128 p = u128{frac} * scale;
    const u64 rest = static_cast<u64>(p) & frac_mask;
    if (rest >= threshold * scale) {
      const u64 block = static_cast<u64>(p >> e);
      __builtin_memset(buf + i, '0', j);
      core::num::imp::fmt::decimal_u64(block, buf + i + j);
      i += j;
      frac = rest;
      threshold *= scale;
      ulp = scale;
    }
  }
  for (;;) {
    frac *= 10;
    threshold *= 10;
    ulp *= 10;
    const u32 q = static_cast<u32>(frac >> e);
    frac &= frac_mask;
    buf[i++] = static_cast<char>('0' + q);
    if (frac < threshold) {
      return round_and_weed(buf, i, exp, frac, threshold, (plus1 - v.f) * ulp, u64{1} << e, ulp);
    }
    if (i >= MAX_SIG_DIGITS) return None;
  }
}

Option<Digits> format_exact_opt(const Decoded& d, char* buf, usize len, i16 limit) noexcept {
  const Fp v0 = Fp{d.mant, d.exp}.normalize();
  const Cached cached = cached_power(v0.e);
  const Fp v = v0.mul(cached.pow);
  const u32 e = static_cast<u32>(-v.e);
  const u64 frac_mask = (u64{1} << e) - 1;
  const u32 vint = static_cast<u32>(v.f >> e);
  const u64 vfrac = v.f & frac_mask;
  // An exact integral part with few digits asked for: the remainder test
  // below would need more than the 64 bits to tell; leave it to the bignums.
  if (vfrac == 0 && (len >= 10 || vint < POW10_U32[len])) return None;

  // The scaled value is off by less than one unit of v.f: half a unit from
  // the cached power's rounding (times v0.f / 2^64 < 1), half from the
  // product's.
  u64 err = 1;
  const Pow10 top = max_pow10_no_more_than(vint);
  const i16 exp = static_cast<i16>(static_cast<i32>(top.kappa) + 1 - cached.k);
  if (exp < limit) {
    // Below a tenth of the last place asked for: rounds to nothing.
    return Some(Digits{0, exp});
  }
  if (exp == limit) {
    // No digit at all; whether the value rounds up to one unit of 10^limit.
    // v.f / 10, truncated, is off by less than 0.1 + 1 units.
    return possibly_round(buf, len, 0, exp, limit, v.f / 10, u64{top.ten_kappa} << e, 2 * err);
  }
  const usize want = static_cast<usize>(static_cast<i32>(exp) - limit) < len
                         ? static_cast<usize>(static_cast<i32>(exp) - limit)
                         : len;
  // The error grows tenfold per digit and reaches one half of the last
  // place before the 19th digit: do not try.
  if (want > 18) return None;

  using core::num::imp::fmt::POW10;
  const usize integral_digits = top.kappa + 1;
  if (want <= integral_digits) {
    // The digits end inside the integral part.
    const u32 cut = static_cast<u32>(integral_digits - want);
    const u32 unit = POW10_U32[cut];
    const u32 q = vint / unit;
    core::num::imp::fmt::decimal_u64(q, buf + want);
    const u64 vrem = (u64{vint - q * unit} << e) + vfrac;
    return possibly_round(buf, len, want, exp, limit, vrem, u64{unit} << e, err);
  }
  core::num::imp::fmt::decimal_u64(vint, buf + integral_digits);
  // m fraction digits at once; the error grows tenfold with each, and a
  // digit is only worth making while the error before it is below half a
  // unit of the integral part.
  const usize m = want - integral_digits;
  const u64 maxerr = u64{1} << (e - 1);
  if (POW10[m - 1] * err >= maxerr) return None;
  const u128 p = u128{vfrac} * POW10[m];
  const u64 block = static_cast<u64>(p >> e);
  __builtin_memset(buf + integral_digits, '0', m);
  core::num::imp::fmt::decimal_u64(block, buf + want);
  return possibly_round(buf, len, want, exp, limit, static_cast<u64>(p) & frac_mask, u64{1} << e, POW10[m] * err);
}

}  // namespace vorx::core::num::imp::flt2dec::strategy::grisu
