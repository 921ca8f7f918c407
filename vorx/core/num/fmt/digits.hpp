// Decimal digits of a 64-bit magnitude: the one digit writer of the library.
// The integer renderers, the exponent form, the parts writer and the fatal
// paths (through core/fmt/decimal.hpp) all use it. Inline so that the common
// "{}" of an integer formats without leaving the caller.
//
//   char buf[MAX_U64_DIGITS];
//   unsigned n = write_decimal(v, buf);        // forwards from buf
//   char* start = decimal_u64(v, buf + sizeof buf);  // backwards from an end
#pragma once

#include "vorx/core/base/types.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::core::num::imp::fmt {

// "00" to "99".
inline constexpr char DIGIT_PAIRS[201] =
    "0001020304050607080910111213141516171819"
    "2021222324252627282930313233343536373839"
    "4041424344454647484950515253545556575859"
    "6061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The most digits of a u64.
inline constexpr usize MAX_U64_DIGITS = 20;

// The two digits of `v` (below 100) at `p`.
inline void put_pair(char* p, u64 v) noexcept { __builtin_memcpy(p, DIGIT_PAIRS + 2 * v, 2); }

// 10^0 to 10^19.
inline constexpr u64 POW10[] = {1ull,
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
  return t + 1 - ((n | 1) < POW10[t]);
}

namespace internal {

// ceil(2^64 / 100^j): the digits of a number below 100^j as a fraction of
// 64 bits, for j = 1 to 4.
inline constexpr u64 FRACTION[5] = {0, ~u64{0} / 100 + 1, ~u64{0} / 10000 + 1, ~u64{0} / 1000000 + 1,
                                     ~u64{0} / 100000000 + 1};

// f * m as 128 bits: returns the high half and leaves the low half in `f`.
// One widening multiplication; GCC passes the halves of a 128-bit product
// through the stack when it is spelled in C++, so the instruction is spelled
// out.
[[gnu::always_inline]] inline u64 mul_wide(u64& f, u64 m) noexcept {
#if defined(__x86_64__)
  u64 high;
  asm("mulq %2" : "+a"(f), "=d"(high) : "r"(m) : "cc");
  return high;
#else
  const u128 t = static_cast<u128>(f) * m;
  f = static_cast<u64>(t);
  return static_cast<u64>(t >> 64);
#endif
}

// N more pairs of digits at `p`, taken from the top of the fraction `f`:
// each pair is the integral part of f * 100.
template <unsigned N>
[[gnu::always_inline]] inline void fraction_pairs(u64 f, char* p) noexcept {
  if constexpr (N > 0) {
    put_pair(p, mul_wide(f, 100));
    fraction_pairs<N - 1>(f, p + 2);
  }
}

// Exactly D digits of `v` (below 10^D, D <= 10) at `p`, with leading zeros if
// `v` is shorter. Above two digits, one multiplication turns `v` into its
// leading one or two digits and a 64-bit fraction for the rest, and each
// further pair is the integral part of the fraction times 100: a short chain
// of multiplications and no division. The fraction exceeds the exact
// v / 10^(D - lead digits) by less than v / 2^64, an error that the products
// by 100 scale as they scale the digits; the digits stay exact while it is
// below one unit of the last digit, 10^-(D - lead digits), which holds for D
// up to 10 (10^10 * 10^8 < 2^64).
template <unsigned D>
[[gnu::always_inline]] inline void exact_digits(u64 v, char* p) noexcept {
  static_assert(D >= 1 && D <= 10);
  if constexpr (D == 1) {
    *p = static_cast<char>('0' + v);
  } else if constexpr (D == 2) {
    put_pair(p, v);
  } else {
    constexpr unsigned PAIRS = (D - 1) / 2;  // after the lead
    u64 f = v;
    const u64 lead = mul_wide(f, FRACTION[PAIRS]);
    if constexpr (D % 2 == 1) *p = static_cast<char>('0' + lead);
    else put_pair(p, lead);
    fraction_pairs<PAIRS>(f, p + 2 - D % 2);
  }
}

// The digits of `v` (below 10^Hi, at least 10^(Lo-1) unless Lo is 1) at
// `p`; returns their number. Chooses the length by comparisons of the value,
// which do not wait for a digit count and which the branch predictor learns
// better than a jump on the length.
template <unsigned Lo, unsigned Hi>
[[gnu::always_inline]] inline unsigned short_digits(u64 v, char* p) noexcept {
  if constexpr (Lo == Hi) {
    exact_digits<Lo>(v, p);
    return Lo;
  } else {
    constexpr unsigned MID = (Lo + Hi) / 2;
    if (v < POW10[MID]) return short_digits<Lo, MID>(v, p);
    return short_digits<MID + 1, Hi>(v, p);
  }
}

}  // namespace internal

// Writes the digits of `n` starting at `p` and returns their number,
// count_digits(n): nothing before `p` or after the digits is touched. Up to
// ten digits at once; a longer number is its leading digits (n / 10^10) and
// ten more. One copy of the length choice serves both.
//
// Always inlined (about 1 KiB of code) only where a plain integer is
// formatted into a sink's tail, where a call measured about 15 % slower;
// everything else calls write_decimal.
[[gnu::always_inline]] inline unsigned write_decimal_inline(u64 n, char* p) noexcept {
  const bool longer = n >= POW10[10];
  u64 lead = n;
  u64 low = 0;
  if (longer) {
    lead = n / POW10[10];
    low = n - lead * POW10[10];
  }
  const unsigned k = internal::short_digits<1, 10>(lead, p);
  if (!longer) return k;
  internal::exact_digits<10>(low, p + k);
  return k + 10;
}

// The same, left to the compiler to inline or call.
inline unsigned write_decimal(u64 n, char* p) noexcept { return write_decimal_inline(n, p); }

// Writes the digits of `n` so that they end at `end`; returns their start.
// Nothing before the start is touched.
inline char* decimal_u64(u64 n, char* end) noexcept {
  char* const p = end - count_digits(n);
  write_decimal(n, p);
  return p;
}

// The digits of `n` ending at `end`, as text.
inline Str decimal_str(u64 n, char* end) noexcept {
  const char* p = decimal_u64(n, end);
  return Str(p, static_cast<usize>(end - p));
}

}  // namespace vorx::core::num::imp::fmt
