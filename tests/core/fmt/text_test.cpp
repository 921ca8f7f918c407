// Text renderers: pad (width and precision in characters), char and str
// Display and Debug with the escape rules.
#include <gtest/gtest.h>

#include <string>

#include "tests/core/fmt/sink.hpp"
#include "tests/support/text_cases.hpp"
#include "vorx/core/str/count.hpp"
#include "vorx/fmt.hpp"

namespace {

using vorx::Str;
using vorx::testing::CollectSink;
using vorx::testing::render;

using Case = vorx::testing::TextCase;
using vorx::testing::check_texts;

TEST(Pad, WidthAndPrecisionCountCharacters) {
  const Str e = "é";
  const Str mixed = "aé€😀b";
  const std::string long_text = "ééééééééééééééééééééééééééééééééééééééééé";  // 41 characters, 82 bytes
  const Case cases[] = {
      {__LINE__, render<"[{:>3}]">(e), "[  é]"},
      {__LINE__, render<"[{:.0}]">(Str("abc")), "[]"},
      {__LINE__, render<"[{:3.0}]">(Str("abc")), "[   ]"},
      {__LINE__, render<"[{:.10}]">(Str("abc")), "[abc]"},
      {__LINE__, render<"[{:.3}]">(mixed), "[aé€]"},
      {__LINE__, render<"[{:.4}]">(mixed), "[aé€😀]"},
      {__LINE__, render<"[{:>7}]">(mixed), "[  aé€😀b]"},
      {__LINE__, render<"[{:^4}]">(Str("a")), "[ a  ]"},
      {__LINE__, render<"[{:^5}]">(Str("a")), "[  a  ]"},
      {__LINE__, render<"[{:2}]">(Str("abc")), "[abc]"},
      {__LINE__, render<"[{:>42}]">(Str(long_text)), "[ " + long_text + "]"},
      {__LINE__, render<"[{:>5}]">(U'é'), "[    é]"},
      {__LINE__, render<"[{:-<3}]">(U'x'), "[x--]"},
      {__LINE__, render<"[{:5}]">(false), "[false]"},
      {__LINE__, render<"[{:.1}]">(true), "[t]"},
  };
  check_texts(cases);
}

TEST(Escape, CharDebug) {
  const Case cases[] = {
      {__LINE__, render<"{:?}">(U'a'), "'a'"},
      {__LINE__, render<"{:?}">(U'\''), "'\\''"},
      {__LINE__, render<"{:?}">(U'"'), "'\"'"},
      {__LINE__, render<"{:?}">(U'\0'), "'\\0'"},
      {__LINE__, render<"{:?}">(U'\t'), "'\\t'"},
      {__LINE__, render<"{:?}">(U'\r'), "'\\r'"},
      {__LINE__, render<"{:?}">(U'\n'), "'\\n'"},
      {__LINE__, render<"{:?}">(U'\\'), "'\\\\'"},
      {__LINE__, render<"{:?}">(U'\x01'), "'\\u{1}'"},
      {__LINE__, render<"{:?}">(U'\x7f'), "'\\u{7f}'"},
      {__LINE__, render<"{:?}">(U'\u0085'), "'\\u{85}'"},
      {__LINE__, render<"{:?}">(U'\u00a0'), "'\\u{a0}'"},   // White_Space
      {__LINE__, render<"{:?}">(U'\u00ad'), "'\\u{ad}'"},   // soft hyphen: Cf, ignorable
      {__LINE__, render<"{:?}">(U'\u0301'), "'\\u{301}'"},  // Grapheme_Extend
      {__LINE__, render<"{:?}">(U'\u200b'), "'\\u{200b}'"},
      {__LINE__, render<"{:?}">(U'\u3000'), "'\\u{3000}'"},  // ideographic space
      {__LINE__, render<"{:?}">(U'\ue000'), "'\\u{e000}'"},  // private use
      {__LINE__, render<"{:?}">(U'\U0010fffd'), "'\\u{10fffd}'"},
      {__LINE__, render<"{:?}">(U'\u0378'), "'\\u{378}'"},    // unassigned
      {__LINE__, render<"{:?}">(U'\U000e0001'), "'\\u{e0001}'"},  // language tag: Cf
      {__LINE__, render<"{:?}">(U'\uff9e'), "'\uff9e'"},
      {__LINE__, render<"{:?}">(U'é'), "'é'"},
      {__LINE__, render<"{:?}">(U'😀'), "'😀'"},
      {__LINE__, render<"{:?}">(U'\u4e00'), "'\u4e00'"},
      {__LINE__, render<"{:>8?}">(U'a'), "'a'"},  // Debug ignores width
  };
  check_texts(cases);
}

// A char32_t can hold a surrogate or a value above U+10FFFF, which no text
// can hold: every way a char32_t enters text writes U+FFFD for it, and
// nothing writes past its buffers (Debug of 0xFFFFFFFF needs more hex digits
// than any character has).
TEST(NotAScalarValue, StandsForTheReplacementCharacter) {
  for (const vorx::u32 v : {0xD800u, 0xDFFFu, 0x110000u, 0xFFFFFFFFu}) {
    const char32_t c = static_cast<char32_t>(v);
    SCOPED_TRACE(v);
    EXPECT_EQ(render<"{}">(c), "\uFFFD");
    EXPECT_EQ(render<"{:?}">(c), "'\uFFFD'");
    EXPECT_EQ(render<"[{:>3}]">(c), "[  \uFFFD]");
    EXPECT_EQ(render<"[{:*^4}]">(c), "[*\uFFFD**]");
    vorx::String pushed;
    pushed.push(c);
    EXPECT_EQ(std::string_view(pushed), "\uFFFD");
    CollectSink sink;  // only write_str: the default write_char encodes
    ASSERT_TRUE(vorx::core::fmt::Write::of(sink).write_char(c).is_ok());
    EXPECT_EQ(sink.text, "\uFFFD");
  }
}

TEST(Escape, StrDebug) {
  const Case cases[] = {
      {__LINE__, render<"{:?}">(Str("")), "\"\""},
      {__LINE__, render<"{:?}">(Str("plain text, long enough to use words")), "\"plain text, long enough to use words\""},
      {__LINE__, render<"{:?}">(Str("q\" b\\ t\t \u0301 \u00a0")), "\"q\\\" b\\\\ t\\t \\u{301} \\u{a0}\""},
      {__LINE__, render<"{:?}">(Str("it's")), "\"it's\""},
      {__LINE__, render<"{:?}">(Str("héllo wörld ünïcode stays")), "\"héllo wörld ünïcode stays\""},
      {__LINE__, render<"{:?}">(Str("0123456789abcdef\n0123456789abcdef\x7f")),
       "\"0123456789abcdef\\n0123456789abcdef\\u{7f}\""},
      {__LINE__, render<"{:?}">(Str("\x01\x02", 2)), "\"\\u{1}\\u{2}\""},
      {__LINE__, render<"{:?}">(Str("\0x", 2)), "\"\\0x\""},
      {__LINE__, render<"{:>20?}">(Str("a")), "\"a\""},
  };
  check_texts(cases);
}

TEST(Escape, StrDebugWritesRunsWhole) {
  CollectSink sink;
  ASSERT_TRUE(vorx::write<"{:?}">(sink, Str("abcdefghijklmnop\tqrstuvwxyzé")).is_ok());
  // '"', the run before the tab, the escape, the rest (é stays in the run), '"'.
  EXPECT_EQ(sink.calls, 5);
  EXPECT_EQ(sink.text, "\"abcdefghijklmnop\\tqrstuvwxyzé\"");
}

// The word-at-a-time counter agrees with a byte count on texts of every
// length and alignment, across its 255-word flush.
TEST(CountChars, BulkCounterMatchesBytewise) {
  const std::string unit = "aé€😀";  // 1 + 2 + 3 + 4 bytes, 4 characters
  std::string text;
  while (text.size() < 2200 * 2) text += unit;
  for (size_t offset = 0; offset < 8; ++offset) {
    for (size_t len : {0u, 1u, 7u, 8u, 31u, 32u, 33u, 100u, 2039u, 2040u, 2041u, 4100u}) {
      SCOPED_TRACE(offset * 10000 + len);
      const Str piece(text.data() + offset, len);
      size_t want = 0;
      for (char c : std::string_view(piece)) want += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      EXPECT_EQ(vorx::core::str::count::do_count_chars(piece), want);
      EXPECT_EQ(vorx::core::str::count::count_chars(piece), want);
    }
  }
}

TEST(Escape, UnicodeVersion) { EXPECT_STREQ(vorx::core::unicode::unicode_version(), "15.0.0"); }

}  // namespace
