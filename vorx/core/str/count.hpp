// Counting the characters (Unicode scalar values) of UTF-8 text.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::core::str::count {

// The bulk counter: a word at a time. Counts the bytes that are not UTF-8
// continuation bytes (0x80 to 0xBF), which for valid UTF-8 is the number of
// characters.
VORX_API usize do_count_chars(Str text) noexcept;

// Short texts are cheaper to count byte by byte.
inline constexpr usize SHORT_TEXT_BYTES = 32;

inline usize count_chars(Str text) noexcept {
  if (text.size() >= SHORT_TEXT_BYTES) return do_count_chars(text);
  usize n = 0;
  for (char c : text) n += (static_cast<signed char>(c) >= -0x40);  // not 0x80..0xBF
  return n;
}

}  // namespace vorx::core::str::count
