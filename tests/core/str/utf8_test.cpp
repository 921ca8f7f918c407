// UTF-8 encoding and decoding: every scalar value round-trips, non-scalar
// values encode as U+FFFD within four bytes, and the checked decoder tells
// well-formed sequences from each kind of ill-formed one.
#include "vorx/core/str/utf8.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

namespace utf8 = vorx::core::str::utf8;
using vorx::u32;
using vorx::usize;

TEST(Utf8, EveryScalarValueRoundTrips) {
  usize checked = 0;
  for (u32 v = 0; v <= 0x10FFFF; ++v) {
    if (v == 0xD800) v = 0xE000;
    char buf[utf8::MAX_LEN];
    const usize n = utf8::encode(static_cast<char32_t>(v), buf);
    ASSERT_EQ(n, utf8::len(static_cast<char32_t>(v))) << std::hex << v;
    ASSERT_EQ(utf8::width(static_cast<vorx::u8>(buf[0])), n) << std::hex << v;
    const utf8::Sequence seq = utf8::next_sequence(buf, n);
    ASSERT_TRUE(seq.valid) << std::hex << v;
    ASSERT_EQ(seq.len, n) << std::hex << v;
    ASSERT_EQ(static_cast<u32>(seq.code_point), v);
    usize m = 0;
    ASSERT_EQ(static_cast<u32>(utf8::decode(buf, &m)), v);
    ASSERT_EQ(m, n);
    ++checked;
  }
  EXPECT_EQ(checked, 1112064u);
}

TEST(Utf8, ValuesThatAreNotScalarEncodeAsReplacement) {
  for (u32 v : {0xD800u, 0xDBFFu, 0xDC00u, 0xDFFFu, 0x110000u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    SCOPED_TRACE(v);
    EXPECT_FALSE(utf8::is_scalar_value(v));
    char buf[utf8::MAX_LEN + 4];
    std::memset(buf, '#', sizeof buf);
    const usize n = utf8::encode(static_cast<char32_t>(v), buf);
    EXPECT_EQ(std::string(buf, n), "\xEF\xBF\xBD");
    EXPECT_EQ(std::string(buf + n, sizeof buf - n), std::string(sizeof buf - n, '#'));
  }
}

TEST(Utf8, CompileTimeUse) {
  static_assert(utf8::is_valid("h\xC3\xA9llo \xF0\x9F\x98\x80", 11));
  static_assert(!utf8::is_valid("\xED\xA0\x80", 3));
  constexpr auto e = [] {
    char b[4]{};
    return utf8::encode(U'\u20AC', b) == 3 && b[0] == '\xE2';
  }();
  static_assert(e);
}

// Ill-formed input: what one replacement character stands for is the
// longest prefix that could still have begun a well-formed sequence.
TEST(Utf8, IllFormedSequences) {
  struct Case {
    int line;
    std::string bytes;
    usize len;
  };
  const Case cases[] = {
      {__LINE__, "\x80", 1},              // a continuation byte alone
      {__LINE__, "\xC0\x80", 1},          // overlong two-byte lead
      {__LINE__, "\xC1\xBF", 1},
      {__LINE__, "\xE0\x80\x80", 1},      // overlong three-byte form
      {__LINE__, "\xED\xA0\x80", 1},      // a surrogate
      {__LINE__, "\xF0\x80\x80\x80", 1},  // overlong four-byte form
      {__LINE__, "\xF4\x90\x80\x80", 1},  // above U+10FFFF
      {__LINE__, "\xF5\x80\x80\x80", 1},  // no such lead
      {__LINE__, "\xF8\x88\x80\x80", 1},  // a five-byte lead
      {__LINE__, "\xFF", 1},
      {__LINE__, "\xC3", 1},              // cut short
      {__LINE__, "\xE2\x82", 2},
      {__LINE__, "\xF0\x9F\x98", 3},
      {__LINE__, "\xE2\x82x", 2},         // broken by an ASCII byte
      {__LINE__, "\xF0\x9F\x98\xC3", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const utf8::Sequence seq = utf8::next_sequence(c.bytes.data(), c.bytes.size());
    EXPECT_FALSE(seq.valid);
    EXPECT_EQ(seq.len, c.len);
    EXPECT_EQ(static_cast<u32>(seq.code_point), 0xFFFDu);
    EXPECT_FALSE(utf8::is_valid(c.bytes.data(), c.bytes.size()));
  }
}

}  // namespace
