// Decimal digits of a 64-bit magnitude, from the low end, four digits per
// step with the two-digit table. Inline so that the common "{}" of
// an integer formats without leaving the caller.
#pragma once

#include "vorx/core/base/types.hpp"

namespace vorx::core::fmt::num::digits {

// "00" to "99".
inline constexpr char kDigitPairs[201] =
    "0001020304050607080910111213141516171819"
    "2021222324252627282930313233343536373839"
    "4041424344454647484950515253545556575859"
    "6061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The most digits of a u64, and the room decimal_u64 needs before `end`
// (it may write up to three bytes ahead of the digits it returns).
inline constexpr usize kMaxU64 = 20;
inline constexpr usize kScratchU64 = 24;

inline void put_pair(char* p, u32 v) noexcept { __builtin_memcpy(p, kDigitPairs + 2 * v, 2); }

// Four digits of `v` (below 10000) ending at `p`.
inline void put_four(char* p, u32 v) noexcept {
  const u32 hi = (v * 5243) >> 19;  // v / 100 for v < 10000
  put_pair(p - 4, hi);
  put_pair(p - 2, v - hi * 100);
}

// Writes the digits of `n` so that they end at `end` (with kScratchU64 bytes
// of room before it); returns their start. Divisions by constants compile to
// multiplications by reciprocals. The last one to three digits are written
// without branching on their count, which numbers of mixed lengths would
// mispredict.
inline char* decimal_u64(u64 n, char* end) noexcept {
  char* p = end;
  const bool zero = n == 0;
  while (n >= 1000) {
    const u64 q = n / 10000;
    put_four(p, static_cast<u32>(n - q * 10000));
    p -= 4;
    n = q;
  }
  // 0..999 left: two digits, then a third, then cut to the digits it has
  // (none when the loop took them all, one for a value of 0).
  const u32 v = static_cast<u32>(n);
  const u32 hundreds = (v * 5243) >> 19;  // v / 100
  put_pair(p - 2, v - hundreds * 100);
  p[-3] = static_cast<char>('0' + hundreds);
  const usize count = static_cast<usize>(v != 0 || zero) + (v >= 10) + (v >= 100);
  return p - count;
}

}  // namespace vorx::core::fmt::num::digits
