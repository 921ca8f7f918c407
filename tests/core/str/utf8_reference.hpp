// The UTF-8 verdicts the validator's tests compare: ours, and a reference
// that decodes by arithmetic on scalar values.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "vorx/core/str/from_utf8.hpp"

namespace vorx::testing::utf8 {

struct Outcome {
  bool ok;
  usize valid_up_to;
  int error_len;  // 0 for none
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  if (o.ok) return os << "ok";
  return os << "error at " << o.valid_up_to << " len " << o.error_len;
}

// Byte by byte: a lead gives the sequence length and its payload bits;
// after each byte the values the sequence can still reach must meet the
// valid range (at least the shortest form's minimum, at most U+10FFFF,
// not all surrogates). The first byte that leaves no valid value ends the
// maximal subpart.
inline Outcome reference(const std::vector<u8>& s) {
  usize i = 0;
  while (i < s.size()) {
    const u8 b = s[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    int need;
    u32 value;
    u32 min;
    if ((b & 0xE0) == 0xC0) need = 1, value = b & 0x1F, min = 0x80;
    else if ((b & 0xF0) == 0xE0) need = 2, value = b & 0x0F, min = 0x800;
    else if ((b & 0xF8) == 0xF0) need = 3, value = b & 0x07, min = 0x10000;
    else return {false, i, 1};
    auto reachable = [&](int taken) {
      const int shift = 6 * (need - taken);
      const u32 lo = value << shift;
      const u32 hi = lo | ((1u << shift) - 1);
      return hi >= min && lo <= 0x10FFFF && !(lo >= 0xD800 && hi <= 0xDFFF);
    };
    if (!reachable(0)) return {false, i, 1};
    for (int k = 1; k <= need; ++k) {
      if (i + k >= s.size()) return {false, i, 0};
      const u8 c = s[i + k];
      if ((c & 0xC0) != 0x80) return {false, i, k};
      value = (value << 6) | (c & 0x3F);
      if (!reachable(k)) return {false, i, k};
    }
    i += need + 1;
  }
  return {true, 0, 0};
}

inline Outcome ours(const std::vector<u8>& s) {
  const auto r = vorx::str::from_utf8(vorx::Slice<const u8>(s.data(), s.size()));
  if (r.is_ok()) {
    EXPECT_EQ(r.value().size(), s.size());
    return {true, 0, 0};
  }
  const auto len = r.error().error_len();
  return {false, r.error().valid_up_to(), len.is_some() ? int(*len) : 0};
}

}  // namespace vorx::testing::utf8
