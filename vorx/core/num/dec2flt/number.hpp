// The decimal number a text spells, as the fast methods see it: up to 19
// significant digits in a 64-bit mantissa and a decimal exponent.
#pragma once

#include <type_traits>

#include "vorx/core/base/types.hpp"
#include "vorx/core/num/dec2flt/digits.hpp"
#include "vorx/core/num/dec2flt/float_info.hpp"
#include "vorx/core/option/option.hpp"

namespace vorx::core::num::dec2flt {

struct Number {
  i64 exponent;
  u64 mantissa;
  // More than 19 significant digits: the mantissa is a truncation, and the
  // true value lies between it and the next.
  bool many_digits;
};

namespace internal {

inline constexpr u64 MIN_19DIGIT_INT = 100'0000'0000'0000'0000;

// Digits while the mantissa stays below 10^18: at most 19 of them.
inline void parse_19digits(Cursor& c, u64& value) noexcept {
  while (value < MIN_19DIGIT_INT && c.pos != c.end && is_digit(*c.pos)) {
    value = value * 10 + u64(*c.pos - '0');
    ++c.pos;
  }
}

// "e" or "E", an optional sign, at least one digit. The value stops growing
// at 65536: any larger exponent is as good as infinite.
inline bool parse_scientific(Cursor& c, i64& exponent) noexcept {
  if (!c.starts_with_either('e', 'E')) return true;
  ++c.pos;
  bool negative = false;
  if (c.starts_with('-') || c.starts_with('+')) negative = *c.pos++ == '-';
  if (c.empty() || !is_digit(*c.pos)) return false;
  i64 value = 0;
  for (; c.pos != c.end && is_digit(*c.pos); ++c.pos)
    if (value < 0x10000) value = value * 10 + (*c.pos - '0');
  exponent += negative ? -value : value;
  return true;
}

}  // namespace internal

// The number grammar: digits, an optional "." and digits (at least one
// digit in all), an optional exponent ("e" or "E", a sign, at least one
// digit; its value saturates at 65536). The whole cursor must match.
// It and the fast path below are inline: together they are most of the
// time of a typical parse.
inline Option<Number> parse_number(Cursor c) noexcept {
  using namespace internal;
  const u8* const start = c.pos;
  u64 mantissa = 0;
  parse_digits_into(c, mantissa);
  const u8* const int_end = c.pos;
  i64 n_digits = int_end - start;

  i64 exponent = 0;
  if (c.starts_with('.')) {
    ++c.pos;
    const u8* before = c.pos;
    parse_digits_into(c, mantissa);
    const i64 n_after_dot = c.pos - before;
    exponent = -n_after_dot;
    n_digits += n_after_dot;
  }
  if (n_digits == 0) return None;

  i64 exp_number = 0;
  if (!parse_scientific(c, exp_number)) return None;
  exponent += exp_number;
  if (!c.empty()) return None;

  if (n_digits <= 19) return Some(Number{exponent, mantissa, false});

  // Leading zeros (before or after the point) are not significant.
  n_digits -= 19;
  for (const u8* p = start; p != c.end && (*p == '0' || *p == '.'); ++p)
    if (*p == '0') --n_digits;
  if (n_digits <= 0) return Some(Number{exponent, mantissa, false});

  // Keep the first digits up to 10^18; the rest only set the flag.
  mantissa = 0;
  Cursor d{start, c.end};
  parse_19digits(d, mantissa);
  if (mantissa >= MIN_19DIGIT_INT) {
    exponent = int_end - d.pos;
  } else {
    ++d.pos;  // the "."
    const u8* before = d.pos;
    parse_19digits(d, mantissa);
    exponent = -(d.pos - before);
  }
  exponent += exp_number;
  return Some(Number{exponent, mantissa, true});
}

namespace internal {

inline constexpr u64 INT_POW10[16] = {1,          10,          100,          1000,          10000,          100000,
                               1000000,    10000000,    100000000,    1000000000,    10000000000,    100000000000,
                               1000000000000, 10000000000000, 100000000000000, 1000000000000000};

// 10^e in F, exactly (e within the fast path's window).
template <class F>
inline F pow10_fast_path(int e) noexcept {
  constexpr double POW10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  return F(POW10[e]);
}

}  // namespace internal

// The value by exact floating-point arithmetic, when the mantissa and the
// power of ten are both exact in F: one correctly rounded operation.
template <class F>
inline Option<F> try_fast_path(const Number& n) noexcept {
  using namespace internal;
  using I = FloatInfo<F>;
  if (n.many_digits || n.mantissa > I::MAX_MANTISSA_FAST_PATH || n.exponent < I::MIN_EXPONENT_FAST_PATH ||
      n.exponent > I::MAX_EXPONENT_DISGUISED_FAST_PATH)
    return None;
  // Half precision computes in double: the one rounding to f16 after an
  // exact-or-nearly double result cannot land on the wrong side of a tie
  // (the quotient is never that close to a halfway value).
  using Work = std::conditional_t<(sizeof(F) < sizeof(float)), double, F>;
  Work value;
  if (n.exponent <= I::MAX_EXPONENT_FAST_PATH) {
    const Work m = Work(n.mantissa);
    value = n.exponent < 0 ? m / pow10_fast_path<Work>(int(-n.exponent)) : m * pow10_fast_path<Work>(int(n.exponent));
  } else {
    // "Disguised": move the extra zeros into the mantissa while it stays
    // exact.
    const int shift = int(n.exponent) - I::MAX_EXPONENT_FAST_PATH;
    u64 m;
    if (__builtin_mul_overflow(n.mantissa, INT_POW10[shift], &m) || m > I::MAX_MANTISSA_FAST_PATH) return None;
    value = Work(m) * pow10_fast_path<Work>(I::MAX_EXPONENT_FAST_PATH);
  }
  return Some(F(value));
}

}  // namespace vorx::core::num::dec2flt
