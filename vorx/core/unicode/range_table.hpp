// Membership in a generated range table: sorted u32 words, each the first
// code point of a range in the high 21 bits and its length minus one in the
// low 11 bits.
#pragma once

#include "vorx/core/base/types.hpp"

namespace vorx::core::unicode {

inline constexpr unsigned RANGE_LEN_BITS = 11;

template <usize N>
constexpr bool range_table_contains(const u32 (&table)[N], char32 c) noexcept {
  const u32 cp = static_cast<u32>(c);
  const u32 key = (cp << RANGE_LEN_BITS) | ((1u << RANGE_LEN_BITS) - 1);
  // The last range that starts at or before cp.
  usize lo = 0;
  usize hi = N;
  while (lo < hi) {
    const usize mid = lo + (hi - lo) / 2;
    if (table[mid] <= key) lo = mid + 1;
    else hi = mid;
  }
  if (lo == 0) return false;
  const u32 entry = table[lo - 1];
  const u32 start = entry >> RANGE_LEN_BITS;
  const u32 len = (entry & ((1u << RANGE_LEN_BITS) - 1)) + 1;
  return cp - start < len;
}

}  // namespace vorx::core::unicode
