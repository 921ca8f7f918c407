// Decimal digits of an unsigned number into a caller's buffer, for the fatal
// and allocation-failure paths that must not depend on the formatting engine:
// the library's one digit writer (core/num/fmt/digits.hpp), no sink, no
// allocation.
//
//   char buf[vorx::core::fmt::MAX_U64_DIGITS];
//   Str text = vorx::core::fmt::decimal_digits(n, buf + sizeof buf);
#pragma once

#include "vorx/core/base/types.hpp"
#include "vorx/core/num/fmt/digits.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::core::fmt {

// Enough room for the digits of any u64.
inline constexpr usize MAX_U64_DIGITS = core::num::imp::fmt::MAX_U64_DIGITS;

// Writes the digits of `value` so that they end at `end`; returns the text.
inline Str decimal_digits(u64 value, char* end) noexcept { return core::num::imp::fmt::decimal_str(value, end); }

}  // namespace vorx::core::fmt
