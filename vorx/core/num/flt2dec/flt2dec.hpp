// Decimal digits of binary floating-point values, and their layout as text.
//
// Two ways to get digits of a decoded value (decoder.hpp):
//   format_shortest  the shortest digits that read back as the value, the
//                    nearest such when two qualify (the upper one on a tie);
//                    at most 17 digits;
//   format_exact     the digits down to a decimal position, correctly
//                    rounded (half to even on exact ties).
// Both try the fast method (strategy/grisu) first and fall back to exact
// bignum arithmetic (strategy/dragon) when it cannot vouch for its answer.
// Digits d1 d2 ... dn with exponent k stand for 0.d1d2...dn * 10^k.
//
// The to_*_str functions lay out a whole value (sign, NaN, infinity, zero
// included) as a Formatted that the caller pads and writes:
//
//   char buf[MAX_SIG_DIGITS];
//   Part parts[MAX_PARTS];
//   Formatted f = to_shortest_str(F64, bits, Sign::Minus, 0, buf, parts);
//   formatter.pad_formatted_parts(f);
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/num/flt2dec/decoder.hpp"
#include "vorx/core/num/fmt/part.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::core::num::imp::flt2dec {

using num::imp::fmt::Formatted;
using num::imp::fmt::Part;

// The buffer size of the shortest mode (enough for every width).
inline constexpr usize MAX_SIG_DIGITS = 17;
// The digit buffer of the exact modes, and so the most significant digits
// the exponent form can be asked for.
inline constexpr usize EXACT_BUF_LEN = 1024;
// Parts any layout below needs at most.
inline constexpr usize MAX_PARTS = 6;

// A digit string in a caller's buffer: its length and decimal exponent.
struct Digits {
  usize len;
  i16 exp;
};

// The sign a formatter asked for: "-" on negative values only, or also "+"
// on the others.
enum class Sign : u8 { Minus, MinusPlus };

// The sign text of a value; NaN never has one.
constexpr Str determine_sign(Sign sign, Category category, bool negative) noexcept {
  if (category == Category::Nan) return Str();
  if (negative) return "-";
  return sign == Sign::MinusPlus ? Str("+") : Str();
}

// Adds one unit in the last place of the n digits at d. When they were all
// nines (or there were none) they become "1000..." and the digit that a
// longer result would need next is returned ('0', or '1' for no digits);
// otherwise 0.
constexpr char round_up(char* d, usize n) noexcept {
  usize i = n;
  while (i > 0 && d[i - 1] == '9') --i;
  if (i > 0) {
    ++d[i - 1];
    for (usize j = i; j < n; ++j) d[j] = '0';
    return 0;
  }
  if (n == 0) return '1';
  d[0] = '1';
  for (usize j = 1; j < n; ++j) d[j] = '0';
  return '0';
}

// A k with 10^(k-1) <= mant * 2^exp < 10^(k+1): the decimal exponent, or one
// below it. (1292913986 / 2^32 is log10(2), rounded down.)
constexpr i16 estimate_scaling_factor(u64 mant, i16 exp) noexcept {
  const i64 nbits = mant <= 1 ? 0 : 64 - __builtin_clzll(mant - 1);
  return static_cast<i16>(((nbits + exp) * 1292913986) >> 32);
}

// The most digits an exact decimal rendering of a value with this binary
// exponent can have before the rest is all zeros.
constexpr usize estimate_max_buf_len(i16 exp) noexcept {
  return 21 + ((exp < 0 ? static_cast<usize>(-exp) * 12 : static_cast<usize>(exp) * 5) >> 4);
}

// Digit generation (buf holds MAX_SIG_DIGITS for the shortest mode, `len`
// for the exact one; `limit` is the decimal position below which no digit
// is produced, i16 min for none).
VORX_API Digits format_shortest(const Decoded& d, char* buf);
VORX_API Digits format_exact(const Decoded& d, char* buf, usize len, i16 limit);

// Layouts of a digit string whose first digit is not 0 into parts (at least
// 4 for the decimal form, 6 for the exponent form); the used parts are
// returned. Decimal: at least frac_digits fraction digits. Exponent: at
// least min_digits significant digits, then "e"/"E" and k - 1.
VORX_API Slice<const Part> digits_to_dec_str(Str digits, i16 exp, usize frac_digits, Slice<Part> parts);
VORX_API Slice<const Part> digits_to_exp_str(Str digits, i16 exp, usize min_digits, bool upper,
                                             Slice<Part> parts);

// Whole values. `buf` is MAX_SIG_DIGITS bytes for the shortest forms and
// buf_len (EXACT_BUF_LEN normally) for the exact ones; parts holds MAX_PARTS.
VORX_API Formatted to_shortest_str(FloatFormat fmt, u64 bits, Sign sign, usize frac_digits, char* buf,
                                   Part* parts);
VORX_API Formatted to_shortest_exp_str(FloatFormat fmt, u64 bits, Sign sign, bool upper, char* buf,
                                       Part* parts);
VORX_API Formatted to_exact_fixed_str(FloatFormat fmt, u64 bits, Sign sign, usize frac_digits, char* buf,
                                      usize buf_len, Part* parts);
// ndigits significant digits, at least 1.
VORX_API Formatted to_exact_exp_str(FloatFormat fmt, u64 bits, Sign sign, usize ndigits, bool upper,
                                    char* buf, usize buf_len, Part* parts);

}  // namespace vorx::core::num::imp::flt2dec
