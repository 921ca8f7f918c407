// Counting the characters (Unicode scalar values) of UTF-8 text.
//
// Every counter reads only the bytes of the text, whatever they are: a Str
// made from a std::string, a C string or raw bytes is not checked first.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/core/slice/slice.hpp"
#include "vorx/core/str/from_utf8.hpp"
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

// The characters of `text` when it is UTF-8; None when it is not. ASCII
// goes a word at a time and needs no second look.
inline Option<usize> count_chars_if_utf8(Str text) noexcept {
  constexpr u64 HIGHS = 0x8080808080808080ull;
  const u8* const p = text.bytes();
  const usize n = text.size();
  usize i = 0;
  for (; i + 8 <= n; i += 8) {
    u64 w;
    __builtin_memcpy(&w, p + i, 8);
    if (w & HIGHS) break;
  }
  while (i < n && p[i] < 0x80) ++i;
  if (i == n) return Some(n);
  const Result<Str, Utf8Error> rest = from_utf8(Slice<const u8>(p + i, n - i));
  if (rest.is_err()) return None;
  return Some(i + count_chars(rest.value()));
}

// The first `n` characters of `text` as count_chars counts them (a
// character is a byte that is not a continuation byte, with the
// continuation bytes after it): how many bytes they take, and how many
// there are, fewer than `n` when the text is shorter. A word at a time up to
// the word the cut falls in. Reads only the text's bytes; for UTF-8 the cut
// lies between characters.
struct CharPrefix {
  usize bytes;
  usize chars;
};
inline CharPrefix prefix_of_chars(Str text, usize n) noexcept {
  constexpr u64 HIGHS = 0x8080808080808080ull;
  const u8* const p = text.bytes();
  const usize size = text.size();
  usize i = 0;
  usize chars = 0;
  for (; i + 8 <= size; i += 8) {
    u64 w;
    __builtin_memcpy(&w, p + i, 8);
    // The top bit of each byte that starts a character: bit 7 clear, or
    // bit 6 (moved up by the shift) set.
    const usize starts = static_cast<usize>(__builtin_popcountll((~w | (w << 1)) & HIGHS));
    if (chars + starts > n) break;
    chars += starts;
  }
  for (; i < size; ++i) {
    if (static_cast<signed char>(p[i]) < -0x40) continue;  // a continuation byte
    if (chars == n) return {i, chars};
    ++chars;
  }
  return {size, chars};
}

// The characters of text that need not be UTF-8, as its lossy form shows
// them: each ill-formed subpart (see ffi/utf8_chunks.hpp) counts as the one
// U+FFFD that stands for it. For UTF-8 the same as count_chars.
inline usize count_chars_lossy(Str text) noexcept {
  Slice<const u8> rest(text.bytes(), text.size());
  usize chars = 0;
  for (;;) {
    const Result<Str, Utf8Error> r = from_utf8(rest);
    if (r.is_ok()) return chars + count_chars(r.value());
    const usize good = r.error().valid_up_to();
    const Option<u8> error_len = r.error().error_len();
    // Without an error length the text ends inside a sequence: one subpart.
    const usize bad = error_len.is_some() ? usize{*error_len} : rest.size() - good;
    chars += count_chars(Str(reinterpret_cast<const char*>(rest.data()), good)) + 1;
    rest = rest.subslice_unchecked(good + bad, rest.size() - good - bad);
  }
}

}  // namespace vorx::core::str::count
