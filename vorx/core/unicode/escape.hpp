// The Debug escape of a character: what `'c'` and `"text"` show for it.
//
//   \0 \t \n \r \\        the usual short escapes
//   \" and \'             when the caller escapes that quote
//   \u{hex}               controls, private use, White_Space, Grapheme_Extend
//                         (from U+0300), Default_Ignorable_Code_Point, format
//                         (Cf) and unassigned characters
//   the character itself  everything else (U+FF9E and U+FF9F included)
//
// A char32 that is not a Unicode scalar value (a surrogate, or above
// U+10FFFF) is escaped as U+FFFD, the character that stands for it wherever
// the library takes a char32 as a character.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::core::unicode {

struct EscapeDebugExtArgs {
  bool escape_single_quote;
  bool escape_double_quote;
};

// The escape of one character: at most "\u{10ffff}", ten bytes.
struct EscapeDebug {
  char bytes[10];
  u8 len;
  // True when the character stands for itself (then `bytes` holds its UTF-8).
  bool unchanged;

  Str as_str() const noexcept { return Str(bytes, len); }
};

VORX_API EscapeDebug escape_debug_ext(char32 c, EscapeDebugExtArgs args) noexcept;

// Whether the character needs the \u{...} form (the table-driven part of the
// rules above).
VORX_API bool needs_unicode_escape(char32 c) noexcept;

}  // namespace vorx::core::unicode
