// Decimal digits of an unsigned number into a caller's buffer, for the fatal
// and allocation-failure paths that must not depend on the formatting engine.
#pragma once

#include "vorx/core/base/types.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::core::fmt {

// Enough room for the digits of any u64.
inline constexpr usize kMaxU64Digits = 20;

// Writes the digits of `value` so that they end at `end`; returns the text.
constexpr Str decimal_digits(u64 value, char* end) noexcept {
  char* p = end;
  do {
    *--p = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  return Str(p, static_cast<usize>(end - p));
}

}  // namespace vorx::core::fmt
