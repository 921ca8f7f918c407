// The powers of ten that scale a value into Grisu's working range:
// 10^k for k = -308, -300, ..., 332, each as a 64-bit significand f with
// its top bit set and a binary exponent e, 10^k ~= f * 2^e, rounded to
// nearest. Computed from that definition by exact arithmetic when the
// library compiles.
#pragma once

#include <array>

#include "vorx/core/base/types.hpp"
#include "vorx/core/num/flt2dec/bignum.hpp"

namespace vorx::core::num::imp::flt2dec::strategy::grisu {

struct CachedPow10 {
  u64 f;
  i16 e;
  i16 k;
};

inline constexpr i16 CACHED_POW10_FIRST_K = -308;
inline constexpr i16 CACHED_POW10_STEP = 8;
inline constexpr usize CACHED_POW10_COUNT = 81;

namespace internal {

constexpr CachedPow10 cached_pow10(i16 k) {
  using bignum::Big64x20;
  const usize n = static_cast<usize>(k < 0 ? -k : k);
  const Big64x20 p = Big64x20::from_u64(1).mul_pow10(n);
  const usize bl = p.bit_length();
  u64 f = 0;
  i32 e = 0;
  bool round_up = false;
  if (k >= 0) {
    // The top 64 bits of 10^k, rounded by the next one.
    const usize low = bl > 64 ? bl - 64 : 0;
    for (usize i = bl; i-- > low;) f = (f << 1) | (p.get_bit(i) ? 1 : 0);
    f <<= 64 - (bl - low);
    e = static_cast<i32>(low) - static_cast<i32>(64 - (bl - low));
    round_up = low > 0 && p.get_bit(low - 1);
  } else {
    // floor(2^(bl + 63) / 10^n), one quotient bit at a time: 64 bits with
    // the top one set, since 2^(bl-1) <= 10^n < 2^bl.
    Big64x20 r = Big64x20::from_u64(1).mul_pow2(bl);
    for (int i = 0; i < 64; ++i) {
      f <<= 1;
      if (r >= p) {
        r.sub(p);
        f |= 1;
      }
      r.mul_pow2(1);
    }
    e = -static_cast<i32>(bl + 63);
    round_up = r >= p;  // r is twice the remainder here
  }
  if (round_up && ++f == 0) {
    f = u64{1} << 63;
    ++e;
  }
  return CachedPow10{f, static_cast<i16>(e), k};
}

constexpr std::array<CachedPow10, CACHED_POW10_COUNT> make_cached_pow10() {
  std::array<CachedPow10, CACHED_POW10_COUNT> t{};
  for (usize i = 0; i < CACHED_POW10_COUNT; ++i)
    t[i] = cached_pow10(static_cast<i16>(CACHED_POW10_FIRST_K + static_cast<i16>(i) * CACHED_POW10_STEP));
  return t;
}

}  // namespace internal

inline constexpr std::array<CachedPow10, CACHED_POW10_COUNT> CACHED_POW10 = internal::make_cached_pow10();

}  // namespace vorx::core::num::imp::flt2dec::strategy::grisu
