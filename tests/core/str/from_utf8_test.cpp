// The UTF-8 validator against a reference that decodes by arithmetic on
// scalar values: every short sequence over the interesting bytes, each
// placed where the word-at-a-time paths meet it, and random text with
// random damage. Then the error texts.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "vorx/core/str/from_utf8.hpp"
#include "vorx/fmt.hpp"

namespace {

using vorx::u32;
using vorx::u8;
using vorx::usize;

struct Outcome {
  bool ok;
  usize valid_up_to;
  int error_len;  // 0 for none
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  if (o.ok) return os << "ok";
  return os << "error at " << o.valid_up_to << " len " << o.error_len;
}

// Byte by byte: a lead gives the sequence length and its payload bits;
// after each byte the values the sequence can still reach must meet the
// valid range (at least the shortest form's minimum, at most U+10FFFF,
// not all surrogates). The first byte that leaves no valid value ends the
// maximal subpart.
Outcome reference(const std::vector<u8>& s) {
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

Outcome ours(const std::vector<u8>& s) {
  const auto r = vorx::str::from_utf8(vorx::Slice<const u8>(s.data(), s.size()));
  if (r.is_ok()) {
    EXPECT_EQ(r.value().size(), s.size());
    return {true, 0, 0};
  }
  const auto len = r.error().error_len();
  return {false, r.error().valid_up_to(), len.is_some() ? int(*len) : 0};
}

// Bytes at the edges of every range the rules care about.
const u8 kInteresting[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF,
                           0xE0, 0xE1, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xFF};

TEST(FromUtf8, EveryShortSequenceAgreesWithTheReference) {
  std::vector<u8> s;
  for (usize len = 1; len <= 4; ++len) {
    usize count = 1;
    for (usize k = 0; k < len; ++k) count *= std::size(kInteresting);
    for (usize n = 0; n < count; ++n) {
      s.clear();
      for (usize k = 0, m = n; k < len; ++k, m /= std::size(kInteresting)) s.push_back(kInteresting[m % std::size(kInteresting)]);
      ASSERT_EQ(ours(s), reference(s)) << "sequence number " << n << " of length " << len;
    }
  }
}

TEST(FromUtf8, EveryTwoByteStringAgreesWithTheReference) {
  std::vector<u8> s(2);
  for (unsigned a = 0; a < 256; ++a)
    for (unsigned b = 0; b < 256; ++b) {
      s[0] = u8(a), s[1] = u8(b);
      ASSERT_EQ(ours(s), reference(s)) << a << " " << b;
    }
}

TEST(FromUtf8, SequencesAtEveryOffsetOfAnAsciiBlock) {
  // The ASCII fast path reads 32 and 8 bytes at a time: a bad or cut
  // sequence must be found wherever it falls.
  const std::vector<std::vector<u8>> pieces = {
      {0xC3, 0xA9}, {0xE2, 0x82, 0xAC}, {0xF0, 0x9F, 0x98, 0x80}, {0x80}, {0xC3}, {0xE2, 0x82}, {0xED, 0xA0, 0x80},
      {0xF4, 0x90, 0x80, 0x80}, {0xFF}, {0xC3, 'm'}, {0xE2, 0x82, 'm'}, {0xF0, 0x9F, 0x98, 'm'}};
  for (const auto& piece : pieces)
    for (usize before = 0; before < 70; ++before)
      for (usize after : {usize{0}, usize{1}, usize{9}, usize{40}}) {
        std::vector<u8> s(before, 'a');
        s.insert(s.end(), piece.begin(), piece.end());
        s.insert(s.end(), after, 'b');
        ASSERT_EQ(ours(s), reference(s)) << "before " << before << " after " << after;
      }
}

TEST(FromUtf8, SequencesAtEveryOffsetOfMultiByteText) {
  // Past ASCII the check runs in blocks: a sequence left open across a
  // block's start, or broken right after it, must be placed exactly.
  const std::vector<std::vector<u8>> pieces = {{0xC3, 'm'}, {0xE2, 0x82, 'm'}, {0xF0, 0x9F, 0x98, 'm'}, {0x80}, {0xC3},
                                               {0xED, 0xA0}, {0xE2, 0x82, 0xAC}};
  const std::vector<std::vector<u8>> fills = {{0xC3, 0xA9}, {0xE2, 0x82, 0xAC}, {0xF0, 0x9F, 0x98, 0x80}, {'a', 0xC3, 0xA9}};
  for (const auto& fill : fills)
    for (const auto& piece : pieces)
      for (usize before = 0; before < 100; ++before) {
        std::vector<u8> s;
        while (s.size() < before) s.insert(s.end(), fill.begin(), fill.end());
        s.insert(s.end(), piece.begin(), piece.end());
        s.insert(s.end(), fill.begin(), fill.end());
        ASSERT_EQ(ours(s), reference(s)) << "before " << before;
      }
}

TEST(FromUtf8, RandomTextWithRandomDamage) {
  std::mt19937_64 rng(12);
  const std::vector<std::string> words = {"plain ", "é", "€", "😀", "ascii text that is long enough to span words ", "ß", "中文"};
  for (int round = 0; round < 3000; ++round) {
    std::vector<u8> s;
    const int n = int(rng() % 40);
    for (int k = 0; k < n; ++k) {
      const std::string& w = words[rng() % words.size()];
      s.insert(s.end(), w.begin(), w.end());
    }
    const int damage = int(rng() % 3);
    for (int d = 0; d < damage && !s.empty(); ++d) s[rng() % s.size()] = u8(rng());
    if (rng() % 4 == 0 && !s.empty()) s.resize(rng() % s.size());
    ASSERT_EQ(ours(s), reference(s)) << "round " << round;
  }
}

TEST(FromUtf8, ValidTextComesBackAsTheSameBytes) {
  const std::string text = "naïve café — 😀";
  const auto r = vorx::str::from_utf8(vorx::Slice<const u8>(reinterpret_cast<const u8*>(text.data()), text.size()));
  ASSERT_TRUE(r.is_ok());
  EXPECT_EQ(r.value().data(), text.data());
  EXPECT_EQ(std::string_view(r.value()), text);
}

TEST(Utf8Error, Texts) {
  using vorx::str::Utf8Error;
  EXPECT_EQ(std::string_view(vorx::format<"{}">(Utf8Error(3, vorx::Some(u8{2})))),
            "invalid utf-8 sequence of 2 bytes from index 3");
  EXPECT_EQ(std::string_view(vorx::format<"{}">(Utf8Error(7, vorx::None))), "incomplete utf-8 byte sequence from index 7");
  EXPECT_EQ(std::string_view(vorx::format<"{:?}">(Utf8Error(1, vorx::Some(u8{1})))),
            "Utf8Error { valid_up_to: 1, error_len: Some(1) }");
  EXPECT_EQ(std::string_view(vorx::format<"{:?}">(Utf8Error(0, vorx::None))), "Utf8Error { valid_up_to: 0, error_len: None }");
}

TEST(WellFormedPrefix, LengthOfTheLeadingSequenceOnly) {
  struct Case {
    std::vector<u8> bytes;
    usize want;
  };
  const Case cases[] = {{{}, 0},           {{'a', 0x80}, 1},     {{0xC3, 0xA9, 0xFF}, 2}, {{0xC3}, 0},
                        {{0xE0, 0x9F, 0x80}, 0}, {{0xE0, 0xA0, 0x80}, 3}, {{0xED, 0xA0, 0x80}, 0},
                        {{0xF0, 0x9F, 0x98, 0x80}, 4}, {{0xF0, 0x9F, 0x98}, 0}, {{0x80}, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(vorx::core::str::well_formed_prefix(vorx::Slice<const u8>(c.bytes.data(), c.bytes.size())), c.want);
}

}  // namespace
