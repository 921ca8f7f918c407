/*
 * Turns one character into its Debug escape, returned by value in a fixed ten-byte buffer.
 * escape_debug_ext normalises the input, tries the short escapes, then asks needs_unicode_escape
 * to choose between hex and plain UTF-8. The order matters: tab or newline would otherwise come
 * out in hex.
 */
#include "vorx/core/unicode/escape.hpp"

#include "vorx/core/str/utf8.hpp"
#include "vorx/core/unicode/unicode_data.hpp"

namespace vorx::core::unicode {

namespace {

EscapeDebug short_escape(char second) noexcept {
  EscapeDebug e{};
  e.bytes[0] = '\\';
  e.bytes[1] = second;
  e.len = 2;
  return e;
}

EscapeDebug unicode_escape(char32 c) noexcept {
  EscapeDebug e{};
  char hex[6];
  usize n = 0;
  u32 v = static_cast<u32>(c);
  // Digits come out lowest first, so U+200B stores b, 0, 0, 2 and the later loop reverses them.
  // The six slots rely on the caller having capped c at U+10FFFF.
  do {
    hex[n++] = "0123456789abcdef"[v & 15];
    v >>= 4;
  } while (v != 0);
  usize len = 0;
  e.bytes[len++] = '\\';
  e.bytes[len++] = 'u';
  e.bytes[len++] = '{';
  while (n > 0) e.bytes[len++] = hex[--n];
  e.bytes[len++] = '}';
  e.len = static_cast<u8>(len);
  return e;
}

inline bool is_private_use(u32 c) noexcept {
  return (c >= 0xE000 && c <= 0xF8FF) || (c >= 0xF0000 && c <= 0xFFFFD) ||
         (c >= 0x100000 && c <= 0x10FFFD);
}

}  // namespace

bool needs_unicode_escape(char32 c) noexcept {
  const u32 v = static_cast<u32>(c);
  if (v < 0x20 || (v >= 0x7F && v <= 0x9F)) return true;
  // Printable ASCII leaves here, so the plain space never reaches the White_Space test.
  if (v < 0x7F) return false;
  // Must precede the table lookups: both are Grapheme_Extend and would be escaped.
  if (v == 0xFF9E || v == 0xFF9F) return false;
  // Private use counts as assigned, so the final test would miss it.
  if (is_private_use(v)) return true;
  if (unicode_data::white_space::lookup(c)) return true;
  if (v >= 0x300 && unicode_data::grapheme_extend::lookup_slow(c)) return true;
  if (unicode_data::default_ignorable_code_point::lookup_slow(c)) return true;
  if (unicode_data::cf::lookup_slow(c)) return true;
  return !is_assigned(c);
}

EscapeDebug escape_debug_ext(char32 c, EscapeDebugExtArgs args) noexcept {
  c = str::utf8::scalar_or_replacement(c);
  switch (c) {
    case U'\0': return short_escape('0');
    case U'\t': return short_escape('t');
    case U'\n': return short_escape('n');
    case U'\r': return short_escape('r');
    case U'\\': return short_escape('\\');
    case U'"':
      if (args.escape_double_quote) return short_escape('"');
      // An unescaped quote continues below and is copied as itself.
      break;
    case U'\'':
      if (args.escape_single_quote) return short_escape('\'');
      break;
    default:
      break;
  }
  if (needs_unicode_escape(c)) return unicode_escape(c);
  EscapeDebug e{};
  e.len = static_cast<u8>(str::utf8::encode(c, e.bytes));
  e.unchanged = true;
  return e;
}

}  // namespace vorx::core::unicode
