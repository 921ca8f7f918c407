// The UTF-8 validator against a reference that decodes by arithmetic on
// scalar values: every short sequence over the interesting bytes, each
// placed where the word-at-a-time paths meet it, and random text with
// random damage. Then the error texts.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/core/str/utf8_reference.hpp"
#include "vorx/core/str/from_utf8.hpp"
#include "vorx/fmt.hpp"

namespace {

using vorx::u32;
using vorx::u8;
using vorx::usize;

using vorx::testing::utf8::ours;
using vorx::testing::utf8::reference;

// Bytes at the edges of every range the rules care about.
const u8 INTERESTING[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF,
                           0xE0, 0xE1, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xFF};

// Counts n from 0 to 25^len - 1 and reads it as a base-25 number, lowest digit first, with each
// digit picking one entry of INTERESTING. For len 2, n = 27 gives digits 2 and 1, so the bytes are
// 0x7F then 0x41. The four lengths add up to 406,900 sequences.
TEST(FromUtf8, EveryShortSequenceAgreesWithTheReference) {
  std::vector<u8> s;
  for (usize len = 1; len <= 4; ++len) {
    usize count = 1;
    for (usize k = 0; k < len; ++k) count *= std::size(INTERESTING);
    for (usize n = 0; n < count; ++n) {
      s.clear();
      for (usize k = 0, m = n; k < len; ++k, m /= std::size(INTERESTING)) s.push_back(INTERESTING[m % std::size(INTERESTING)]);
      ASSERT_EQ(ours(s), reference(s)) << "sequence number " << n << " of length " << len;
    }
  }
}

// The short-sequence test only uses the listed edge bytes. This one leaves no gaps between them:
// all 65,536 pairs.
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
  // Offsets 0 to 69 cover more than two 32-byte reads. With after = 0 a cut piece touches the end
  // of input, so {0xC3} is incomplete and has no error length. With after = 1 the same piece is
  // broken by 'b' and has length 1. The tails of 9 and 40 leave room for a full 8-byte or 32-byte
  // read behind the piece.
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
  // Fill units of two, three and four bytes, and one mixed with ASCII, put sequence boundaries at
  // different places relative to a block.
  const std::vector<std::vector<u8>> fills = {{0xC3, 0xA9}, {0xE2, 0x82, 0xAC}, {0xF0, 0x9F, 0x98, 0x80}, {'a', 0xC3, 0xA9}};
  for (const auto& fill : fills)
    for (const auto& piece : pieces)
      for (usize before = 0; before < 100; ++before) {
        // Whole fill units are appended, so the text ahead of the piece stays valid but may run
        // past before: with the three-byte fill, before = 4 gives 6 bytes.
        std::vector<u8> s;
        while (s.size() < before) s.insert(s.end(), fill.begin(), fill.end());
        s.insert(s.end(), piece.begin(), piece.end());
        // The trailing fill puts a lead byte or an 'a' after the piece, so a lone 0xC3 is reported
        // as broken here and not as cut short by the end.
        s.insert(s.end(), fill.begin(), fill.end());
        ASSERT_EQ(ours(s), reference(s)) << "before " << before;
      }
}

TEST(FromUtf8, RandomTextWithRandomDamage) {
  // The seed is fixed, so the round number in a failure message is enough to reproduce the input.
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
    // A round can pick no words at all. The empty check keeps the modulo from dividing by zero.
    for (int d = 0; d < damage && !s.empty(); ++d) s[rng() % s.size()] = u8(rng());
    // About one round in four is cut to a strictly shorter length, possibly zero, which often
    // splits a character at the end.
    if (rng() % 4 == 0 && !s.empty()) s.resize(rng() % s.size());
    ASSERT_EQ(ours(s), reference(s)) << "round " << round;
  }
}

TEST(FromUtf8, ValidTextComesBackAsTheSameBytes) {
  const std::string text = "naïve café — 😀";
  const auto r = vorx::str::from_utf8(vorx::Slice<const u8>(reinterpret_cast<const u8*>(text.data()), text.size()));
  ASSERT_TRUE(r.is_ok());
  // The same pointer comes back, so the result is a view of text and must not outlive it.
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
  // Zero stands for empty, cut short and ill-formed alike. E0 9F 80 would decode to 0x7C0, below
  // the three-byte minimum of 0x800, so it gives 0, while E0 A0 80 is exactly 0x800 and gives 3.
  // Bytes after the first sequence do not matter: 'a' followed by 0x80 gives 1.
  const Case cases[] = {{{}, 0},           {{'a', 0x80}, 1},     {{0xC3, 0xA9, 0xFF}, 2}, {{0xC3}, 0},
                        {{0xE0, 0x9F, 0x80}, 0}, {{0xE0, 0xA0, 0x80}, 3}, {{0xED, 0xA0, 0x80}, 0},
                        {{0xF0, 0x9F, 0x98, 0x80}, 4}, {{0xF0, 0x9F, 0x98}, 0}, {{0x80}, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(vorx::core::str::well_formed_prefix(vorx::Slice<const u8>(c.bytes.data(), c.bytes.size())), c.want);
}

}  // namespace
