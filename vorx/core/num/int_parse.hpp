// Reading integers: vorx::parse<T>(text) for every integer type (decimal),
// and vorx::from_str_radix<T>(text, radix) for radixes 2 to 36 (letters in
// either case for digits past 9).
//
//   vorx::parse<u16>("8080")                 // Ok(8080)
//   vorx::parse<i8>("-129")                  // Err: NegOverflow
//   vorx::from_str_radix<u32>("ff", 16)      // Ok(255)
//
// One "+" (or, for signed types, "-") may lead; nothing else but digits:
// no white space, no "_", no radix prefix. The errors, in the order they
// are met from the left: an empty text is Empty; a lone sign, a "-" for an
// unsigned type or any byte that is not a digit of the radix is
// InvalidDigit; a value past the type's range is PosOverflow or
// NegOverflow. A radix outside 2 to 36 is a programming error and panics.
#pragma once

#include <type_traits>

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/num/dec2flt/digits.hpp"
#include "vorx/core/num/int_error.hpp"
#include "vorx/core/panicking/location.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/core/str/from_str.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::core::num {

// The integer types that can be read: every standard one but bool and the
// character types, and the 128-bit ones (i128 and u128, the compiler's
// extension named once in core/base/types.hpp).
template <class T>
concept ParseableInteger =
    (std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
     !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> &&
     !std::is_same_v<T, char32_t>) ||
    std::is_same_v<T, i128> || std::is_same_v<T, u128>;

[[noreturn]] VORX_API VORX_COLD void invalid_radix(u32 radix, const panicking::Location& location);

namespace internal {

template <class T>
struct IntInfo {
  static constexpr bool is_signed = std::is_same_v<T, i128> || (std::is_integral_v<T> && std::is_signed_v<T>);
  using U = std::conditional_t<(sizeof(T) > 8), u128, std::make_unsigned_t<std::conditional_t<(sizeof(T) > 8), long, T>>>;
  // (Narrow types promote to int: complement after the cast.)
  static constexpr U max_magnitude = is_signed ? U(U(~U(0)) >> 1) : U(~U(0));
};

// The most digits of `radix` that can never exceed `limit`.
template <class U>
constexpr usize safe_digits(U limit, u32 radix) noexcept {
  usize n = 0;
  for (U v = limit; v >= radix; v = U(v / radix)) ++n;
  return n;
}

constexpr u32 digit_value(u8 c) noexcept {
  if (u8(c - '0') < 10) return u32(c - '0');
  const u8 lower = u8(c | 0x20);
  if (u8(lower - 'a') < 26) return u32(lower - 'a' + 10);
  return 36;
}

}  // namespace internal

template <ParseableInteger T>
inline Result<T, ParseIntError> from_str_radix(Str text, u32 radix,
                                               panicking::Location loc = panicking::Location::caller()) {
  using Info = internal::IntInfo<T>;
  using U = typename Info::U;
  if (radix < 2 || radix > 36) invalid_radix(radix, loc);
  const u8* p = text.bytes();
  const u8* const end = p + text.size();
  if (p == end) return Err(ParseIntError{IntErrorKind::Empty});
  bool negative = false;
  if (*p == '+' || *p == '-') {
    if (end - p == 1) return Err(ParseIntError{IntErrorKind::InvalidDigit});
    if (*p == '-') {
      if constexpr (!Info::is_signed) return Err(ParseIntError{IntErrorKind::InvalidDigit});
      negative = true;
    }
    ++p;
  }
  // The largest magnitude the sign allows: one more below zero.
  const U limit = negative ? U(Info::max_magnitude + 1) : Info::max_magnitude;
  U value = 0;
  const usize n = usize(end - p);
  if (radix == 10 && n <= internal::safe_digits(Info::max_magnitude, 10)) {
    // Too few digits to overflow: eight at a time, no range checks.
    dec2flt::Cursor c{p, end};
    while (c.size() >= 8) {
      const u64 v = dec2flt::read_u64_le(c.pos);
      if (!dec2flt::is_8digits(v)) break;
      value = U(value * 100000000u + dec2flt::parse_8digits(v));
      c.pos += 8;
    }
    for (; c.pos != end; ++c.pos) {
      const u32 d = u32(*c.pos - '0');
      if (d >= 10) return Err(ParseIntError{IntErrorKind::InvalidDigit});
      value = U(value * 10 + d);
    }
  } else {
    for (; p != end; ++p) {
      const u32 d = internal::digit_value(*p);
      if (d >= radix) return Err(ParseIntError{IntErrorKind::InvalidDigit});
      if (value > (limit - d) / radix)
        return Err(ParseIntError{negative ? IntErrorKind::NegOverflow : IntErrorKind::PosOverflow});
      value = U(value * radix + d);
    }
  }
  if (negative) return Ok(T(U(0) - value));
  return Ok(T(value));
}

}  // namespace vorx::core::num

namespace vorx::core::str {
template <num::ParseableInteger T>
struct FromStr<T> {
  using Err = num::ParseIntError;
  static Result<T, Err> from_str(Str text) { return num::from_str_radix<T>(text, 10); }
};
}  // namespace vorx::core::str

namespace vorx {
using core::num::from_str_radix;
using core::num::IntErrorKind;
using core::num::ParseIntError;
}  // namespace vorx
