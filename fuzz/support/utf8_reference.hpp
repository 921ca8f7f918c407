// A plain UTF-8 decoder for the fuzz targets to check the library against:
// one sequence at a time, by the ranges each byte of a well-formed sequence
// may take.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace vorx::fuzz {

struct ReferenceSequence {
  size_t len;        // the length of the well-formed sequence, or 0
  size_t subpart;    // when ill-formed: the length of its maximal subpart (at least 1)
  bool cut_short;    // when ill-formed: the text ended inside a sequence still valid so far
  char32_t code_point;
};

// The sequence at p[0, n), n > 0.
inline ReferenceSequence reference_sequence(const uint8_t* p, size_t n) {
  const uint8_t b = p[0];
  if (b < 0x80) return {1, 1, false, b};
  size_t len;
  uint8_t lo = 0x80, hi = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) len = 2;
  else if (b >= 0xE0 && b <= 0xEF) len = 3, lo = b == 0xE0 ? 0xA0 : 0x80, hi = b == 0xED ? 0x9F : 0xBF;
  else if (b >= 0xF0 && b <= 0xF4) len = 4, lo = b == 0xF0 ? 0x90 : 0x80, hi = b == 0xF4 ? 0x8F : 0xBF;
  else return {0, 1, false, 0};
  uint32_t v = b & (0x7F >> len);
  for (size_t k = 1; k < len; ++k) {
    if (k >= n) return {0, k, true, 0};
    const uint8_t x = p[k];
    if (k == 1 ? (x < lo || x > hi) : (x < 0x80 || x > 0xBF)) return {0, k, false, 0};
    v = (v << 6) | (x & 0x3F);
  }
  return {len, len, false, char32_t(v)};
}

}  // namespace vorx::fuzz
