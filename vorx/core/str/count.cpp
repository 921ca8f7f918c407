#include "vorx/core/str/count.hpp"

#include <cstring>

namespace vorx::core::str::count {

namespace {
constexpr u64 ONES = 0x0101010101010101ull;

// One in each byte of the result for every byte of `w` that starts a
// character (is not of the form 10xxxxxx).
inline u64 lead_bytes(u64 w) noexcept { return ((~w >> 7) | (w >> 6)) & ONES; }

// Sums the byte lanes of `counts` (each at most 255).
inline usize sum_lanes(u64 counts) noexcept {
  const u64 pair = (counts & 0x00FF00FF00FF00FFull) + ((counts >> 8) & 0x00FF00FF00FF00FFull);
  return static_cast<usize>((pair * 0x0001000100010001ull) >> 48);
}
}  // namespace

usize do_count_chars(Str text) noexcept {
  const u8* p = text.bytes();
  usize left = text.size();
  usize total = 0;
  // Lane counters hold up to 255 per byte: flush every 255 words at most.
  while (left >= 8) {
    usize words = left / 8;
    if (words > 255) words = 255;
    u64 acc = 0;
    for (usize i = 0; i < words; ++i) {
      u64 w;
      std::memcpy(&w, p, 8);
      acc += lead_bytes(w);
      p += 8;
    }
    left -= words * 8;
    total += sum_lanes(acc);
  }
  for (; left > 0; --left, ++p) total += (static_cast<signed char>(*p) >= -0x40);
  return total;
}

}  // namespace vorx::core::str::count
