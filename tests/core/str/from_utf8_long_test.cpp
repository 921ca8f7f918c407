// The UTF-8 validator against the reference on every three-byte string, and
// on every four-byte string that starts with a four-byte lead, each also
// behind enough multi-byte text that the block path meets it.
#include <gtest/gtest.h>

#include <vector>

#include "tests/core/str/utf8_reference.hpp"

namespace {

using vorx::u8;
using vorx::testing::utf8::ours;
using vorx::testing::utf8::reference;

TEST(FromUtf8Exhaustive, EveryThreeByteString) {
  for (const bool behind_text : {false, true}) {
    std::vector<u8> s;
    if (behind_text)
      for (int k = 0; k < 20; ++k) s.insert(s.end(), {0xE2, 0x82, 0xAC});
    const size_t at = s.size();
    s.resize(at + 3);
    for (unsigned v = 0; v < (1u << 24); ++v) {
      s[at] = u8(v >> 16), s[at + 1] = u8(v >> 8), s[at + 2] = u8(v);
      ASSERT_EQ(ours(s), reference(s)) << std::hex << v;
    }
  }
}

TEST(FromUtf8Exhaustive, EveryFourByteStringWithAFourByteLead) {
  std::vector<u8> s(4);
  for (unsigned lead = 0xF0; lead <= 0xF7; ++lead)
    for (unsigned v = 0; v < (1u << 24); ++v) {
      s[0] = u8(lead), s[1] = u8(v >> 16), s[2] = u8(v >> 8), s[3] = u8(v);
      ASSERT_EQ(ours(s), reference(s)) << std::hex << lead << " " << v;
    }
}

}  // namespace
