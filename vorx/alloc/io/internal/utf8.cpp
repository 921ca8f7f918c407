#include "vorx/alloc/io/internal/utf8.hpp"

#include <string.h>

namespace vorx::alloc::io::internal {

bool is_valid_utf8(const u8* p, usize n) noexcept {
  usize i = 0;
  while (i < n) {
    // ASCII runs are the common case: eight bytes at a time.
    while (i + 8 <= n) {
      u64 word;
      memcpy(&word, p + i, 8);
      if (word & 0x8080808080808080ull) break;
      i += 8;
    }
    if (i >= n) break;
    const u8 b = p[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    usize width;
    u8 lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
      width = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      width = 3;
      if (b == 0xE0) lo = 0xA0;       // overlong
      else if (b == 0xED) hi = 0x9F;  // surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      width = 4;
      if (b == 0xF0) lo = 0x90;       // overlong
      else if (b == 0xF4) hi = 0x8F;  // above U+10FFFF
    } else {
      return false;
    }
    if (n - i < width) return false;
    if (p[i + 1] < lo || p[i + 1] > hi) return false;
    for (usize k = 2; k < width; ++k)
      if ((p[i + k] & 0xC0) != 0x80) return false;
    i += width;
  }
  return true;
}

}  // namespace vorx::alloc::io::internal
