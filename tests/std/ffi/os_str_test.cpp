// Platform strings: the lossy Display and the escaped Debug against the
// maximal-subpart examples of the Unicode Standard (chapter 3, U+FFFD
// substitution), padding counted in output characters, the cut rule on
// multi-byte sequences, and the owned string's editing.
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

#include "tests/support/panic_message.hpp"
#include "vorx/fmt.hpp"
#include "vorx/std/ffi/ffi.hpp"
#include "vorx/std/path/path.hpp"

namespace {

using vorx::ffi::OsStr;
using vorx::ffi::OsString;

OsStr os(const std::string& s) { return OsStr(std::string_view(s)); }
std::string str(vorx::Str s) { return std::string(s.data(), s.size()); }
std::string str(const vorx::String& s) { return std::string(s.data(), s.size()); }
std::string str(OsStr s) { return std::string(std::string_view(s)); }

const std::string R = "\xEF\xBF\xBD";  // U+FFFD

struct LossyCase {
  int line;
  std::string bytes;
  std::string display;
  std::string debug;
};

const LossyCase LOSSY[] = {
    {__LINE__, "a\xFF" "b", "a" + R + "b", "\"a\\xFFb\""},
    // A truncated four-byte sequence, a truncated three-byte one, a lone
    // lead before ASCII, lone continuation bytes.
    {__LINE__, "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64", "a" + R + R + R + "b" + R + "c" + R + R + "d",
     "\"a\\xF1\\x80\\x80\\xE1\\x80\\xC2b\\x80c\\x80\\xBFd\""},
    // Non-shortest forms: every byte is its own subpart.
    {__LINE__, "\xC0\xAF\xE0\x80\xBF\xF0\x81\x82\x41", R + R + R + R + R + R + R + R + "A",
     "\"\\xC0\\xAF\\xE0\\x80\\xBF\\xF0\\x81\\x82A\""},
    // Surrogates.
    {__LINE__, "\xED\xA0\x80\xED\xBF\xBF\xED\xAF\x41", R + R + R + R + R + R + R + R + "A",
     "\"\\xED\\xA0\\x80\\xED\\xBF\\xBF\\xED\\xAFA\""},
    // Beyond U+10FFFF, bytes that never occur, stray continuations.
    {__LINE__, "\xF4\x91\x92\x93\xFF\x41\x80\xBF\x42", R + R + R + R + R + "A" + R + R + "B",
     "\"\\xF4\\x91\\x92\\x93\\xFFA\\x80\\xBFB\""},
    // Truncated sequences: each maximal prefix is one U+FFFD.
    {__LINE__, "\xE1\x80\xE2\xF0\x91\x92\xF1\xBF\x41", R + R + R + R + "A", "\"\\xE1\\x80\\xE2\\xF0\\x91\\x92\\xF1\\xBFA\""},
    // Cut at the very end.
    {__LINE__, "ok\xF0\x9F\x98", "ok" + R, "\"ok\\xF0\\x9F\\x98\""},
    // Valid runs keep their escapes; invalid bytes sit between them.
    {__LINE__, "\t\"é\"\xFE\n", "\t\"é\"" + R + "\n", "\"\\t\\\"é\\\"\\xFE\\n\""},
    {__LINE__, "", "", "\"\""},
};

TEST(OsStrText, LossyDisplayAndEscapedDebug) {
  for (const LossyCase& c : LOSSY) {
    SCOPED_TRACE(c.line);
    const OsStr s = os(c.bytes);
    EXPECT_EQ(str(vorx::format<"{}">(s.display())), c.display);
    EXPECT_EQ(str(s.to_string_lossy()), c.display);
    EXPECT_EQ(str(vorx::format<"{:?}">(s)), c.debug);
    EXPECT_EQ(str(vorx::format<"{:?}">(OsString(s))), c.debug);
    EXPECT_EQ(str(vorx::format<"{}">(vorx::path::Path(s).display())), c.display);
    EXPECT_EQ(str(vorx::format<"{:?}">(vorx::path::Path(s))), c.debug);
  }
}

TEST(OsStrText, DebugOfValidTextIsTheStringDebug) {
  for (const char* text : {"plain", "tab\there", "quote\" and \\", "e\u0301", "\u200b zero width", "\x7f\x01", "'single'"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(str(vorx::format<"{:?}">(OsStr(text))), str(vorx::format<"{:?}">(vorx::Str(text))));
  }
}

TEST(OsStrText, PaddingCountsOutputCharacters) {
  const std::string bytes = "a\xFF" "b";  // three characters out
  const OsStr s = os(bytes);
  struct Case {
    int line;
    std::string got;
    std::string want;
  };
  const Case cases[] = {
      {__LINE__, str(vorx::format<"[{:>6}]">(s.display())), "[   a" + R + "b]"},
      {__LINE__, str(vorx::format<"[{:6}]">(s.display())), "[a" + R + "b   ]"},
      {__LINE__, str(vorx::format<"[{:-^8}]">(s.display())), "[--a" + R + "b---]"},
      {__LINE__, str(vorx::format<"[{:é>5}]">(s.display())), "[ééa" + R + "b]"},
      {__LINE__, str(vorx::format<"[{:2}]">(s.display())), "[a" + R + "b]"},
      {__LINE__, str(vorx::format<"[{:.2}]">(s.display())), "[a" + R + "]"},
      {__LINE__, str(vorx::format<"[{:<4.1}]">(s.display())), "[a   ]"},
      {__LINE__, str(vorx::format<"[{:>4.0}]">(s.display())), "[    ]"},
      {__LINE__, str(vorx::format<"[{:.5}]">(OsStr("héllo wörld").display())), "[héllo]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(c.got, c.want);
  }
}

// The cut rule: 0, the end, beside ASCII, at the start or end of a
// well-formed multi-byte sequence.
TEST(OsStrCut, BoundaryRuleOnMultiByteSequences) {
  struct Case {
    int line;
    std::string bytes;
    std::vector<bool> allowed;  // for every index 0..len
  };
  const Case cases[] = {
      {__LINE__, "é€", {true, false, true, false, false, true}},
      {__LINE__, "a😀b", {true, true, false, false, false, true, true}},
      {__LINE__, "\xFF\xFE", {true, false, true}},               // between two bad bytes: neither side is text
      {__LINE__, "\xC3\xA9\xFF", {true, false, true, true}},     // after a whole sequence
      {__LINE__, "\xFF\xC3\xA9", {true, true, false, true}},     // before a whole sequence
      {__LINE__, "\xE2\x82\xFF", {true, false, false, true}},    // inside a cut-short sequence
      {__LINE__, "a\x80\x80", {true, true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const OsStr s = os(c.bytes);
    ASSERT_EQ(c.allowed.size(), s.size() + 1);
    for (vorx::usize i = 0; i <= s.size(); ++i) {
      SCOPED_TRACE(i);
      const auto cut = s.split_at_checked(i);
      EXPECT_EQ(cut.is_some(), bool(c.allowed[i]));
      if (cut.is_some()) {
        EXPECT_EQ(str(cut->first) + str(cut->second), c.bytes);
        EXPECT_EQ(cut->first.size(), i);
      } else {
        EXPECT_EQ(vorx::testing::panic_message([&] { (void)s.split_at(i); }),
                  "byte index " + std::to_string(i) + " is not an OsStr boundary");
      }
    }
    EXPECT_TRUE(s.split_at_checked(s.size() + 1).is_none());
  }
}

TEST(OsStrCut, TruncatePanicsInsideASequenceAndKeepsTheString) {
  OsString s(OsStr("a€"));
  vorx::u32 line = 0;
  EXPECT_EQ(vorx::testing::panic_message([&] { line = __LINE__, s.truncate(2); }),
            "byte index 2 is not an OsStr boundary");
  EXPECT_EQ(vorx::testing::g_panic_line, line) << "the panic names the caller's line";
  EXPECT_EQ(s, OsStr("a€"));
  s.truncate(1);
  EXPECT_EQ(s, OsStr("a"));
}

TEST(OsStrConvert, TextAsciiCaseAndComparison) {
  EXPECT_EQ(str(*OsStr("plain é").to_str()), "plain é");
  EXPECT_TRUE(os("a\xFF").to_str().is_none());
  EXPECT_EQ(os("ÀbC\xFFz").to_ascii_lowercase(), os("Àbc\xFFz"));
  EXPECT_EQ(os("ÀbC\xFFz").to_ascii_uppercase(), os("ÀBC\xFFZ"));
  EXPECT_TRUE(OsStr("HeLLo").eq_ignore_ascii_case("hello"));
  EXPECT_FALSE(OsStr("É").eq_ignore_ascii_case("é"));
  EXPECT_TRUE(OsStr("a") < OsStr("ab"));
  EXPECT_TRUE(os("\x7F") < os("\x80"));  // bytes compare unsigned
  EXPECT_EQ(std::hash<OsStr>()(OsStr("x/y")), std::hash<OsString>()(OsString(OsStr("x/y"))));
  std::unordered_set<OsStr> set = {"a", "b", "a"};
  EXPECT_EQ(set.size(), 2u);
}

TEST(OsStringEdit, SinkPushAndGivingBack) {
  OsString s;
  ASSERT_TRUE((vorx::write<"{}-{:>3}">(s, "log", 7)).is_ok());
  EXPECT_EQ(s, OsStr("log-  7"));
  s.push(s);  // a view of itself, read before the buffer grows
  EXPECT_EQ(s, OsStr("log-  7log-  7"));
  for (int i = 0; i < 6; ++i) s.push(s.as_os_str().slice_unchecked(1, 3));
  EXPECT_EQ(s, OsStr("log-  7log-  7og-og-og-og-og-og-"));

  auto text = OsString(os("abc")).into_string();
  ASSERT_TRUE(text.is_ok());
  EXPECT_EQ(str(text.value()), "abc");
  auto back = OsString(os("a\xFF")).into_string();
  ASSERT_TRUE(back.is_err());
  EXPECT_EQ(back.error(), os("a\xFF"));
}

TEST(OsStringEdit, BoxedStringHoldsExactlyTheBytes) {
  OsString s = OsString::with_capacity(100);
  s.push(os("bytes\xFF"));
  vorx::alloc::Box<OsStr> boxed = std::move(s).into_boxed_os_str();
  EXPECT_EQ(boxed.as_os_str(), os("bytes\xFF"));
  const OsString again = std::move(boxed).into_os_string();
  EXPECT_EQ(again, os("bytes\xFF"));
  EXPECT_EQ(OsString().into_boxed_os_str().as_os_str(), OsStr());
}

}  // namespace
