// Reading ASCII digits, eight at a time where the text allows.
#pragma once

#include "vorx/core/base/types.hpp"

namespace vorx::core::num::dec2flt {

// A cursor over text: [pos, end).
struct Cursor {
  const u8* pos;
  const u8* end;

  bool empty() const noexcept { return pos == end; }
  usize size() const noexcept { return usize(end - pos); }
  bool starts_with(u8 c) const noexcept { return pos != end && *pos == c; }
  // Whether the next byte is one of the two (an ASCII letter in either case).
  bool starts_with_either(u8 a, u8 b) const noexcept { return pos != end && (*pos == a || *pos == b); }
};

inline bool is_digit(u8 c) noexcept { return u8(c - '0') < 10; }

inline u64 read_u64_le(const u8* p) noexcept {
  u64 v;
  __builtin_memcpy(&v, p, 8);
  return v;
}

// Whether all eight bytes of `v` are ASCII digits.
inline bool is_8digits(u64 v) noexcept {
  const u64 a = v + 0x4646464646464646;
  const u64 b = v - 0x3030303030303030;
  return ((a | b) & 0x8080808080808080) == 0;
}

// The value of eight ASCII digits (the first is the most significant):
// pairs, then quadruples, then the whole, by multiplications.
inline u64 parse_8digits(u64 v) noexcept {
  constexpr u64 MASK = 0x000000FF000000FF;
  constexpr u64 MUL1 = 0x000F424000000064;  // 100 + (1000000 << 32)
  constexpr u64 MUL2 = 0x0000271000000001;  // 1 + (10000 << 32)
  v -= 0x3030303030303030;
  v = v * 10 + (v >> 8);
  const u64 v1 = (v & MASK) * MUL1;
  const u64 v2 = ((v >> 16) & MASK) * MUL2;
  return u64(u32((v1 + v2) >> 32));
}

// Appends the digits at the cursor to `value` (wrapping), eight at a time
// while eight remain.
inline void parse_digits_into(Cursor& c, u64& value) noexcept {
  while (c.size() >= 8) {
    const u64 v = read_u64_le(c.pos);
    if (!is_8digits(v)) break;
    value = value * 100000000 + parse_8digits(v);
    c.pos += 8;
  }
  while (c.pos != c.end && is_digit(*c.pos)) {
    value = value * 10 + u64(*c.pos - '0');
    ++c.pos;
  }
}

}  // namespace vorx::core::num::dec2flt
