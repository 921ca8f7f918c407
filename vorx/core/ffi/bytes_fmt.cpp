/*
 * Shows raw bytes as text and hashes them. Display is lossy, with one replacement character for
 * each ill-formed subpart. When a width or precision is set, one pass over the chunks counts
 * characters and a second writes them, so both must count alike. Debug hands the bytes to the
 * shared string walker, and the hash never decodes them.
 */
#include "vorx/core/ffi/bytes_fmt.hpp"

#include <cstring>

#include "vorx/core/ffi/utf8_chunks.hpp"
#include "vorx/core/fmt/builtin.hpp"
#include "vorx/core/str/count.hpp"
#include "vorx/core/str/utf8.hpp"

namespace vorx::core::ffi {

namespace {

fmt::Result write_fill(fmt::Formatter& f, char32 fill, usize count) {
  for (; count > 0; --count)
    if (f.write_char(fill).is_err()) return Err(fmt::Error{});
  return Ok();
}

// Writes at most `limit` characters of the lossy form.
fmt::Result write_lossy(Slice<const u8> bytes, usize limit, fmt::Formatter& f) {
  for (const Utf8Chunk& c : Utf8Chunks(bytes)) {
    if (limit == 0) break;
    Str valid = c.valid;
    const usize chars = str::count::count_chars(valid);
    // The cut must fall between characters, so the widths given by the lead bytes are summed: with
    // a limit of 2, "héllo" is cut at byte 1 + 2 = 3. Zeroing the limit also holds back this
    // chunk's replacement character.
    if (chars > limit) {
      usize end = 0;
      for (usize n = 0; n < limit; ++n) end += str::utf8::width(valid.bytes()[end]);
      valid = valid.substr_unchecked(0, end);
      limit = 0;
    } else {
      limit -= chars;
    }
    if (!valid.is_empty() && f.write_str(valid).is_err()) return Err(fmt::Error{});
    if (!c.invalid.is_empty() && limit > 0) {
      if (f.write_char(str::utf8::REPLACEMENT).is_err()) return Err(fmt::Error{});
      --limit;
    }
  }
  return Ok();
}

}  // namespace

fmt::Result display_bytes(Slice<const u8> bytes, fmt::Formatter& f) {
  const Option<u16> width = f.width();
  const Option<u16> precision = f.precision();
  if (width.is_none() && precision.is_none()) return write_lossy(bytes, SIZE_MAX, f);

  usize chars = 0;
  for (const Utf8Chunk& c : Utf8Chunks(bytes))
    chars += str::count::count_chars(c.valid) + (c.invalid.is_empty() ? 0 : 1);
  if (precision.is_some() && *precision < chars) chars = *precision;
  // Returning here keeps the unsigned subtraction below from wrapping. Precision is applied first:
  // "abcde" with precision 3, width 6 and Center gets padding 3, split 1 before and 2 after.
  if (width.is_none() || chars >= *width) return write_lossy(bytes, chars, f);

  const usize padding = *width - chars;
  usize pre = 0;
  const Option<fmt::Alignment> align = f.align();
  if (align.is_some() && *align == fmt::Alignment::Right) pre = padding;
  if (align.is_some() && *align == fmt::Alignment::Center) pre = padding / 2;
  const char32 fill = f.fill();
  if (write_fill(f, fill, pre).is_err()) return Err(fmt::Error{});
  if (write_lossy(bytes, chars, f).is_err()) return Err(fmt::Error{});
  return write_fill(f, fill, padding - pre);
}

// The text walker of the formatting engine takes any bytes: well-formed
// characters as in a string's Debug form, each byte of an ill-formed
// subpart as \xHH.
fmt::Result debug_bytes(Slice<const u8> bytes, fmt::Formatter& f) {
  return fmt::debug_str(Str(reinterpret_cast<const char*>(bytes.data()), bytes.size()), f);
}

u64 hash_bytes(Slice<const u8> bytes) noexcept {
  constexpr u64 MUL = 0x9E3779B97F4A7C15ull;
  const u8* p = bytes.data();
  usize n = bytes.size();
  // The length is part of the seed because the tail word is zero-padded; without it "a" and "a\0"
  // would hash alike.
  u64 h = MUL ^ n;
  auto mix = [&](u64 w) {
    h ^= w;
    h *= MUL;
    h ^= h >> 29;
  };
  for (; n >= 8; n -= 8, p += 8) {
    u64 w;
    // Copied because `p` may be unaligned; words are in native byte order, so hashes differ
    // between little- and big-endian machines.
    std::memcpy(&w, p, 8);
    mix(w);
  }
  if (n > 0) {
    u64 w = 0;
    std::memcpy(&w, p, n);
    mix(w);
  }
  return h ^ (h >> 32);
}

}  // namespace vorx::core::ffi
