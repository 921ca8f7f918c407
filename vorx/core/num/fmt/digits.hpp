// Decimal digits of a 64-bit magnitude: the one digit writer of the library.
// The integer renderers, the exponent form, the parts writer and the fatal
// paths (through core/fmt/decimal.hpp) all use it. Inline so that the common
// "{}" of an integer formats without leaving the caller.
#pragma once

#include "vorx/core/base/types.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::core::num::imp::fmt {

// "00" to "99".
inline constexpr char kDigitPairs[201] =
    "0001020304050607080910111213141516171819"
    "2021222324252627282930313233343536373839"
    "4041424344454647484950515253545556575859"
    "6061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The most digits of a u64.
inline constexpr usize kMaxU64Digits = 20;

inline void put_pair(char* p, u32 v) noexcept { __builtin_memcpy(p, kDigitPairs + 2 * v, 2); }

// Four digits of `v` (below 10000) ending at `p`.
inline void put_four(char* p, u32 v) noexcept {
  const u32 hi = (v * 5243) >> 19;  // v / 100 for v < 10000
  put_pair(p - 4, hi);
  put_pair(p - 2, v - hi * 100);
}

// 10^0 to 10^19.
inline constexpr u64 kPow10[] = {1ull,
                                 10ull,
                                 100ull,
                                 1000ull,
                                 10000ull,
                                 100000ull,
                                 1000000ull,
                                 10000000ull,
                                 100000000ull,
                                 1000000000ull,
                                 10000000000ull,
                                 100000000000ull,
                                 1000000000000ull,
                                 10000000000000ull,
                                 100000000000000ull,
                                 1000000000000000ull,
                                 10000000000000000ull,
                                 100000000000000000ull,
                                 1000000000000000000ull,
                                 10000000000000000000ull};

// The number of decimal digits of `n` (1 for 0), without branches: the bit
// length gives an estimate that one comparison corrects.
inline unsigned count_digits(u64 n) noexcept {
  const unsigned bits = 64 - static_cast<unsigned>(__builtin_clzll(n | 1));
  const unsigned t = (bits * 1233) >> 12;  // about bits * log10(2), never above the true count
  return t + 1 - ((n | 1) < kPow10[t]);
}

// Writes the digits of `n` so that they end at `end`; returns their start.
// Nothing before the start is touched. Four digits a step from the low end
// while more than four remain, then the leading one to four digits in 32-bit
// arithmetic: two more, and the last two or the last one. Divisions by
// constants compile to multiplications by reciprocals.
inline char* decimal_u64(u64 n, char* end) noexcept {
  char* p = end;
  while (n >= 10000) {
    const u64 q = n / 10000;
    put_four(p, static_cast<u32>(n - q * 10000));
    p -= 4;
    n = q;
  }
  u32 v = static_cast<u32>(n);  // the leading digits, below 10000 (0 only for 0)
  if (v >= 100) {
    const u32 q = (v * 5243) >> 19;  // v / 100
    p -= 2;
    put_pair(p, v - q * 100);
    v = q;
  }
  if (v >= 10) {
    p -= 2;
    put_pair(p, v);
  } else {
    *--p = static_cast<char>('0' + v);
  }
  return p;
}

// The digits of `n` ending at `end`, as text.
inline Str decimal_str(u64 n, char* end) noexcept {
  const char* p = decimal_u64(n, end);
  return Str(p, static_cast<usize>(end - p));
}

}  // namespace vorx::core::num::imp::fmt
