// Renderers for bool, characters and text, and the engine's own types.
#include <cstring>

#include "vorx/core/fmt/builtin.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/str/utf8.hpp"
#include "vorx/core/unicode/escape.hpp"

namespace vorx::core::fmt {

namespace {

constexpr u64 ONES = 0x0101010101010101ull;
constexpr u64 HIGHS = 0x8080808080808080ull;

// High bit set in the lanes of `w` that are zero (exact for the lowest such
// lane, which is all the caller uses).
inline u64 zero_lanes(u64 w) noexcept { return (w - ONES) & ~w & HIGHS; }

// High bit set in the lanes that a str Debug cannot copy verbatim: controls,
// DEL, non-ASCII, '"' and '\\'.
inline u64 special_lanes(u64 w) noexcept {
  const u64 below_space = (w - ONES * 0x20) & ~w & HIGHS;
  return below_space | (w & HIGHS) | zero_lanes(w ^ (ONES * 0x7F)) | zero_lanes(w ^ (ONES * '"')) |
         zero_lanes(w ^ (ONES * '\\'));
}

inline bool plain_byte(u8 b) noexcept { return b >= 0x20 && b < 0x7F && b != '"' && b != '\\'; }

// The bytes of an ill-formed subpart (at most three): each as \x and two
// upper-case hexadecimal digits.
Result write_hex_escapes(const u8* p, usize n, Formatter& f) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  char escape[4 * (str::utf8::MAX_LEN - 1)];
  for (usize k = 0; k < n; ++k) {
    escape[4 * k] = '\\';
    escape[4 * k + 1] = 'x';
    escape[4 * k + 2] = HEX[p[k] >> 4];
    escape[4 * k + 3] = HEX[p[k] & 0xF];
  }
  return f.write_str(Str(escape, 4 * n));
}

}  // namespace

Result fmt_bool(bool value, Formatter& f) { return f.pad(value ? Str("true") : Str("false")); }

Result fmt_char(char32 c, Formatter& f) {
  c = str::utf8::scalar_or_replacement(c);
  if ((f.options().flags & (flags::WIDTH_GIVEN | flags::PRECISION_GIVEN)) == 0) return f.write_char(c);
  char buf[str::utf8::MAX_LEN];
  return f.pad(Str(buf, str::utf8::encode(c, buf)));
}

Result debug_char(char32 c, Formatter& f) {
  const unicode::EscapeDebug e = unicode::escape_debug_ext(c, {true, false});
  char buf[sizeof e.bytes + 2];
  buf[0] = '\'';
  std::memcpy(buf + 1, e.bytes, e.len);
  buf[1 + e.len] = '\'';
  return f.write_str(Str(buf, e.len + 2u));
}

Result fmt_str(Str text, Formatter& f) { return f.pad(text); }

Result debug_str(Str text, Formatter& f) {
  if (f.write_str("\"").is_err()) return Err(Error{});
  const u8* const base = text.bytes();
  const usize size = text.size();
  usize run = 0;  // start of the pending verbatim run
  usize i = 0;
  while (i < size) {
    // Skip plain ASCII a word at a time, then a byte at a time.
    while (i + 8 <= size) {
      u64 w;
      std::memcpy(&w, base + i, 8);
      const u64 special = special_lanes(w);
      if (special != 0) {
        i += static_cast<usize>(__builtin_ctzll(special)) / 8;
        break;
      }
      i += 8;
    }
    while (i < size && plain_byte(base[i])) ++i;
    if (i >= size) break;

    // The text need not be UTF-8 (std::string and C strings come
    // unchecked): a sequence is decoded only once it is known to be whole
    // and well-formed, and each byte of an ill-formed subpart is written as
    // \xHH, as the platform strings write it.
    char32 c = base[i];
    usize len = 1;
    if (c >= 0x80) {
      const str::utf8::Sequence seq = str::utf8::next_sequence(base + i, size - i);
      len = seq.len;
      if (!seq.valid) {
        if (i > run && f.write_str(Str(text.data() + run, i - run)).is_err()) return Err(Error{});
        if (write_hex_escapes(base + i, len, f).is_err()) return Err(Error{});
        i += len;
        run = i;
        continue;
      }
      c = seq.code_point;
    }
    const unicode::EscapeDebug e = unicode::escape_debug_ext(c, {false, true});
    if (!e.unchanged) {
      if (i > run && f.write_str(Str(text.data() + run, i - run)).is_err()) return Err(Error{});
      if (f.write_str(e.as_str()).is_err()) return Err(Error{});
      run = i + len;
    }
    i += len;
  }
  if (size > run && f.write_str(Str(text.data() + run, size - run)).is_err()) return Err(Error{});
  return f.write_str("\"");
}

Result fmt_arguments(const Arguments& args, Formatter& f) { return write(f.sink(), args); }

Result fmt_error_display(Formatter& f) { return f.pad("an error occurred when formatting an argument"); }

Result fmt_error_debug(Formatter& f) { return f.write_str("Error"); }

}  // namespace vorx::core::fmt
