// The byte code of a formatting template: its records, and the one encoder
// and decoder of each. The compile-time format-string compiler writes
// templates with these functions and core::fmt::write reads them back with
// their twins, so the two cannot drift apart.
//
// Records (first byte, the head):
//   0x00            end
//   0x01..0x7F (n)  n bytes of literal text follow
//   0x80            a little-endian u16 length L, then L bytes of text
//   0xC0            the next argument with default options
//   other, bit 7    a placeholder; bits 0-3 select the fields that follow,
//                   in the order of FIELDS: u32 options (bit 0), u16 width
//                   (bit 1), u16 precision (bit 2), u16 argument slot
//                   (bit 3). Bits 4 and 5 make width and precision slot
//                   indices whose slots hold counts.
// Every multi-byte field is little-endian.
#pragma once

#include "vorx/core/base/types.hpp"

namespace vorx::core::fmt::bytecode {

inline constexpr u8 END = 0x00;
// Literal text up to this length is one head byte and the text.
inline constexpr usize SHORT_LITERAL_MAX = 0x7F;
// Longer text goes in records of at most LONG_LITERAL_MAX bytes.
inline constexpr u8 LONG_LITERAL = 0x80;
inline constexpr usize LONG_LITERAL_MAX = 0xFFFF;
// The head of every placeholder has bit 7 set; a placeholder with nothing to
// say is the one byte PLAIN_PLACEHOLDER.
inline constexpr u8 PLACEHOLDER = 0x80;
inline constexpr u8 PLAIN_PLACEHOLDER = 0xC0;
inline constexpr u8 HAS_OPTIONS = 0x01;
inline constexpr u8 HAS_WIDTH = 0x02;
inline constexpr u8 HAS_PRECISION = 0x04;
inline constexpr u8 HAS_INDEX = 0x08;
inline constexpr u8 WIDTH_FROM_ARG = 0x10;
inline constexpr u8 PRECISION_FROM_ARG = 0x20;

// The optional fields of a placeholder record, in the order they follow the
// head, with their sizes in bytes.
struct Field {
  u8 bit;
  u8 size;
};
inline constexpr Field FIELDS[] = {{HAS_OPTIONS, 4}, {HAS_WIDTH, 2}, {HAS_PRECISION, 2}, {HAS_INDEX, 2}};

// A placeholder record, decoded. Width and precision are counts, or slot
// indices when the head's FromArg bits say so.
struct PlaceholderRecord {
  u8 head = PLAIN_PLACEHOLDER;
  u32 options = 0;
  u16 width = 0;
  u16 precision = 0;
  u16 index = 0;
};

// The value of field `bit` of a record.
constexpr u32 field_value(const PlaceholderRecord& r, u8 bit) noexcept {
  return bit == HAS_OPTIONS ? r.options : bit == HAS_WIDTH ? r.width : bit == HAS_PRECISION ? r.precision : r.index;
}

// A writer that counts when it has no buffer: the compiler sizes a template
// by encoding it once without one.
struct Output {
  u8* out;
  usize n = 0;

  constexpr void put(u8 b) noexcept {
    if (out) out[n] = b;
    ++n;
  }
  constexpr void put_le(u32 v, usize size) noexcept {
    for (usize i = 0; i < size; ++i) put(static_cast<u8>((v >> (8 * i)) & 0xFF));
  }
};

// Literal text: short records, or long ones for 128 bytes and more. Each
// record is written to the sink with one write_str, which takes whole UTF-8
// text: text longer than one record is cut before a byte that starts a
// character, never inside one (at most three bytes back from the limit).
template <class Byte>
constexpr void encode_literal(Output& o, const Byte* text, usize len) noexcept {
  const auto continuation = [&](usize i) { return (static_cast<u8>(text[i]) & 0xC0) == 0x80; };
  while (len > 0) {
    usize chunk;
    if (len <= SHORT_LITERAL_MAX) {
      chunk = len;
      o.put(static_cast<u8>(chunk));
    } else {
      chunk = len < LONG_LITERAL_MAX ? len : LONG_LITERAL_MAX;
      for (usize back = 0; chunk < len && back < 3 && continuation(chunk); ++back) --chunk;
      o.put(LONG_LITERAL);
      o.put_le(static_cast<u32>(chunk), 2);
    }
    for (usize b = 0; b < chunk; ++b) o.put(static_cast<u8>(text[b]));
    text += chunk;
    len -= chunk;
  }
}

// A placeholder: the head, then each field its bits select.
constexpr void encode_placeholder(Output& o, const PlaceholderRecord& r) noexcept {
  o.put(r.head);
  if (r.head == PLAIN_PLACEHOLDER) return;
  for (const Field& f : FIELDS)
    if (r.head & f.bit) o.put_le(field_value(r, f.bit), f.size);
}

constexpr void encode_end(Output& o) noexcept { o.put(END); }

constexpr u32 read_le(const u8* p, usize size) noexcept {
  u32 v = 0;
  for (usize i = 0; i < size; ++i) v |= static_cast<u32>(p[i]) << (8 * i);
  return v;
}

// Reads the fields of the placeholder whose head (already read) is `head`,
// from `p`; returns the position after them.
constexpr const u8* decode_placeholder(u8 head, const u8* p, PlaceholderRecord& r) noexcept {
  r.head = head;
  if (head == PLAIN_PLACEHOLDER) return p;
  for (const Field& f : FIELDS) {
    if (!(head & f.bit)) continue;
    const u32 v = read_le(p, f.size);
    p += f.size;
    if (f.bit == HAS_OPTIONS) r.options = v;
    else if (f.bit == HAS_WIDTH) r.width = static_cast<u16>(v);
    else if (f.bit == HAS_PRECISION) r.precision = static_cast<u16>(v);
    else r.index = static_cast<u16>(v);
  }
  return p;
}

}  // namespace vorx::core::fmt::bytecode
