// UTF-8: encoding a character, decoding a sequence, and telling a
// well-formed sequence from an ill-formed one. Every function is constexpr,
// so the compile-time format-string checker and the run-time renderers share
// one definition.
//
//   char buf[4];
//   usize n = vorx::core::str::utf8::encode(U'é', buf);      // 2: "\xC3\xA9"
//   auto seq = vorx::core::str::utf8::next_sequence(p, size); // checked
//   if (seq.valid) { char32 c = seq.code_point; ... p += seq.len; }
//
// A char32 that is not a Unicode scalar value (a surrogate U+D800..U+DFFF, or
// a value above U+10FFFF) cannot be encoded: `encode` writes U+FFFD
// REPLACEMENT CHARACTER for it, so no caller can produce ill-formed text or
// write past the four bytes it was promised.
#pragma once

#include "vorx/core/base/types.hpp"

namespace vorx::core::str::utf8 {

// The most bytes one character takes.
inline constexpr usize MAX_LEN = 4;

// U+FFFD, what stands for a value or sequence that is not a character.
inline constexpr char32 REPLACEMENT = U'\uFFFD';

// Whether `v` is a Unicode scalar value: at most U+10FFFF and no surrogate.
constexpr bool is_scalar_value(u32 v) noexcept { return v < 0xD800 || (v > 0xDFFF && v <= 0x10FFFF); }

// `c` itself when it is a scalar value, else U+FFFD.
constexpr char32 scalar_or_replacement(char32 c) noexcept {
  return is_scalar_value(static_cast<u32>(c)) ? c : REPLACEMENT;
}

// The byte length of the encoding of scalar value `c`.
constexpr usize len(char32 c) noexcept {
  const u32 v = static_cast<u32>(c);
  return v < 0x80 ? 1 : v < 0x800 ? 2 : v < 0x10000 ? 3 : 4;
}

// Encodes `c` into `buf` (room for MAX_LEN bytes); returns the length. A
// value that is not a scalar value is encoded as U+FFFD.
template <class Byte>
constexpr usize encode(char32 c, Byte* buf) noexcept {
  const u32 v = static_cast<u32>(scalar_or_replacement(c));
  const auto put = [&](usize i, u32 b) { buf[i] = static_cast<Byte>(b); };
  if (v < 0x80) {
    put(0, v);
    return 1;
  }
  if (v < 0x800) {
    put(0, 0xC0 | (v >> 6));
    put(1, 0x80 | (v & 0x3F));
    return 2;
  }
  if (v < 0x10000) {
    put(0, 0xE0 | (v >> 12));
    put(1, 0x80 | ((v >> 6) & 0x3F));
    put(2, 0x80 | (v & 0x3F));
    return 3;
  }
  put(0, 0xF0 | (v >> 18));
  put(1, 0x80 | ((v >> 12) & 0x3F));
  put(2, 0x80 | ((v >> 6) & 0x3F));
  put(3, 0x80 | (v & 0x3F));
  return 4;
}

// The byte length of the character whose well-formed encoding starts with
// `lead`. Only for text known to be UTF-8.
constexpr usize width(u8 lead) noexcept { return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }

// Decodes the character at `p`, in text known to be UTF-8; `*n` receives its
// byte length.
template <class Byte>
constexpr char32 decode(const Byte* p, usize* n) noexcept {
  const auto b = [&](usize i) { return static_cast<u32>(static_cast<u8>(p[i])); };
  const u32 lead = b(0);
  *n = width(static_cast<u8>(lead));
  switch (*n) {
    case 1: return static_cast<char32>(lead);
    case 2: return static_cast<char32>(((lead & 0x1F) << 6) | (b(1) & 0x3F));
    case 3: return static_cast<char32>(((lead & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F));
    default:
      return static_cast<char32>(((lead & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) |
                                 (b(3) & 0x3F));
  }
}

// What starts at a position of text that may not be UTF-8.
struct Sequence {
  // Valid: the byte length of the character. Ill-formed: the length of the
  // longest prefix that could begin a well-formed sequence (at least 1),
  // the bytes that one replacement character stands for.
  u8 len;
  bool valid;
  char32 code_point;  // the character when valid, else U+FFFD
};

// Checks the sequence at p[0, size) (size at least 1) against the
// well-formed table: no overlong form, no surrogate, nothing above U+10FFFF,
// no lead byte above 0xF4.
template <class Byte>
constexpr Sequence next_sequence(const Byte* p, usize size) noexcept {
  const auto b = [&](usize i) { return static_cast<u8>(p[i]); };
  const u8 lead = b(0);
  if (lead < 0x80) return Sequence{1, true, static_cast<char32>(lead)};
  usize need;
  u8 low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong three-byte form
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 4;
    if (lead == 0xF0) low = 0x90;   // no overlong four-byte form
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return Sequence{1, false, REPLACEMENT};
  }
  usize i = 1;
  for (; i < need && i < size; ++i) {
    const u8 c = b(i);
    if (i == 1 ? (c < low || c > high) : (c < 0x80 || c > 0xBF)) break;
  }
  if (i < need) return Sequence{static_cast<u8>(i), false, REPLACEMENT};
  usize n = 0;
  return Sequence{static_cast<u8>(need), true, decode(p, &n)};
}

// Whether all of p[0, size) is well-formed UTF-8.
template <class Byte>
constexpr bool is_valid(const Byte* p, usize size) noexcept {
  for (usize i = 0; i < size;) {
    const Sequence s = next_sequence(p + i, size - i);
    if (!s.valid) return false;
    i += s.len;
  }
  return true;
}

}  // namespace vorx::core::str::utf8
