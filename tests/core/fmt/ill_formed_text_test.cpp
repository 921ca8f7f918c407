// Text that is not UTF-8: std::string, std::string_view, const char* and Str
// reach the engine unchecked, so every walker must stay inside the text
// whatever its bytes. Each case is placed flush against an unreadable page
// (a read past the end faults) and, again, in front of readable bytes that
// would complete a cut sequence (a read past the end shows in the output).
//
// Debug writes each ill-formed byte as \xHH; Display writes the bytes
// through unless it must count or cut them (width, precision), and then
// shows them as the platform strings do: one U+FFFD per ill-formed subpart,
// which counts as one character.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/core/fmt/sink.hpp"
#include "vorx/core/ffi/bytes_fmt.hpp"
#include "vorx/core/fmt/impls/std.hpp"
#include "vorx/core/str/count.hpp"
#include "vorx/fmt.hpp"

namespace {

using vorx::Str;
using vorx::testing::render;

// Two pages, the second unreadable; texts are placed to end where it
// starts.
class GuardedPage {
 public:
  GuardedPage() {
    page_ = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void* p = mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    EXPECT_NE(p, MAP_FAILED);
    base_ = static_cast<char*>(p);
    EXPECT_EQ(mprotect(base_ + page_, page_, PROT_NONE), 0);
  }
  ~GuardedPage() { munmap(base_, 2 * page_); }
  GuardedPage(const GuardedPage&) = delete;
  GuardedPage& operator=(const GuardedPage&) = delete;

  // `bytes` as a text followed by `after` in memory; with `after` empty the
  // text ends at the unreadable page.
  Str place(std::string_view bytes, std::string_view after = "") {
    char* const at = base_ + page_ - after.size() - bytes.size();
    std::memcpy(at, bytes.data(), bytes.size());
    std::memcpy(at + bytes.size(), after.data(), after.size());
    return Str(at, bytes.size());
  }

 private:
  std::size_t page_ = 0;
  char* base_ = nullptr;
};

// What a cut sequence would pick up if it read on: continuation bytes, or
// ASCII; or nothing readable at all.
constexpr std::string_view FOLLOWERS[] = {"\x80\x80\x80ZZZ", "ZZZ", ""};

// Text, its Debug form between the quotes, and its lossy form.
struct Row {
  int line;
  std::string bytes;
  std::string debug;
  std::string lossy;
};

const std::string R = "\uFFFD";

std::vector<Row> rows() {
  std::vector<Row> v = {
      // Well-formed, for contrast.
      {__LINE__, "é", "é", "é"},
      {__LINE__, "€", "€", "€"},
      {__LINE__, "😀", "😀", "😀"},
      // 2-, 3- and 4-byte sequences cut after each byte.
      {__LINE__, "\xC3", "\\xC3", R},
      {__LINE__, "\xE2", "\\xE2", R},
      {__LINE__, "\xE2\x82", "\\xE2\\x82", R},
      {__LINE__, "\xF0", "\\xF0", R},
      {__LINE__, "\xF0\x9F", "\\xF0\\x9F", R},
      {__LINE__, "\xF0\x9F\x98", "\\xF0\\x9F\\x98", R},
      {__LINE__, "\xE2\x82z", "\\xE2\\x82z", R + "z"},
      {__LINE__, "\xF0\x9F\x98€", "\\xF0\\x9F\\x98€", R + "€"},
      {__LINE__, "\xF0\x9F\xE2\x82", "\\xF0\\x9F\\xE2\\x82", R + R},
      // Lone continuation bytes.
      {__LINE__, "\x80", "\\x80", R},
      {__LINE__, "\xBF", "\\xBF", R},
      {__LINE__, "\x80\xBF", "\\x80\\xBF", R + R},
      {__LINE__, "é\xA9", "é\\xA9", "é" + R},
      {__LINE__, "😀\x80\x80", "😀\\x80\\x80", "😀" + R + R},
      // Overlong forms: C0 and C1 start nothing; E0 and F0 refuse a low
      // second byte, so each byte is a subpart of its own.
      {__LINE__, "\xC0\x80", "\\xC0\\x80", R + R},
      {__LINE__, "\xC1\xBF", "\\xC1\\xBF", R + R},
      {__LINE__, "\xE0\x80\x80", "\\xE0\\x80\\x80", R + R + R},
      {__LINE__, "\xE0\x9F\xBF", "\\xE0\\x9F\\xBF", R + R + R},
      {__LINE__, "\xF0\x80\x80\x80", "\\xF0\\x80\\x80\\x80", R + R + R + R},
      {__LINE__, "\xF0\x8F\xBF\xBF", "\\xF0\\x8F\\xBF\\xBF", R + R + R + R},
      // Surrogates encoded in UTF-8, and beyond U+10FFFF.
      {__LINE__, "\xED\xA0\x80", "\\xED\\xA0\\x80", R + R + R},
      {__LINE__, "\xED\xBF\xBF", "\\xED\\xBF\\xBF", R + R + R},
      {__LINE__, "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80", R + R + R + R},
      {__LINE__, "\xF5\x80\x80\x80", "\\xF5\\x80\\x80\\x80", R + R + R + R},
      // Escapes beside ill-formed bytes.
      {__LINE__, "\t\xFF\"", "\\t\\xFF\\\"", "\t" + R + "\""},
  };
  static const char HEX[] = "0123456789ABCDEF";
  for (unsigned b = 0xF5; b <= 0xFF; ++b)
    v.push_back({__LINE__, std::string(1, char(b)), std::string("\\x") + HEX[b >> 4] + HEX[b & 15], R});
  return v;
}

// The first `n` characters of UTF-8 text (the expected forms are UTF-8).
std::string first_chars(const std::string& s, std::size_t n) {
  std::size_t i = 0;
  for (; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (n == 0) break;
      --n;
    }
  }
  return s.substr(0, i);
}

std::size_t chars(const std::string& s) { return vorx::core::str::count::count_chars(s); }

std::string padded(const std::string& s, std::size_t width, char fill, char align) {
  const std::size_t n = chars(s);
  if (n >= width) return s;
  const std::size_t pad = width - n;
  const std::size_t pre = align == '>' ? pad : align == '^' ? pad / 2 : 0;
  return std::string(pre, fill) + s + std::string(pad - pre, fill);
}

// What a platform-string renderer writes for `raw` under `options`.
std::string through(vorx::Slice<const vorx::u8> raw, vorx::core::fmt::FormattingOptions options,
                    vorx::core::fmt::Result (*form)(vorx::Slice<const vorx::u8>, vorx::core::fmt::Formatter&)) {
  vorx::testing::CollectSink sink;
  vorx::core::fmt::Formatter f(vorx::core::fmt::Write::of(sink), options);
  return form(raw, f).is_ok() ? sink.text : "<error>";
}

TEST(IllFormedText, EveryFormStaysInsideTheText) {
  GuardedPage page;
  for (const Row& row : rows()) {
    // Alone, after ASCII, and in the middle of a word-sized run.
    for (const std::string& before : {std::string(), std::string("a"), std::string("0123456789")}) {
      for (const std::string_view after : FOLLOWERS) {
        SCOPED_TRACE(testing::Message() << "line " << row.line << ", " << before.size() << " bytes before, "
                                        << after.size() << " after");
        const std::string bytes = before + row.bytes;
        const std::string lossy = before + row.lossy;
        const Str text = page.place(bytes, after);
        EXPECT_EQ(render<"{:?}">(text), "\"" + before + row.debug + "\"");
        EXPECT_EQ(render<"{}">(text), bytes);
        EXPECT_EQ(render<"{:>5}">(text), padded(lossy, 5, ' ', '>'));
        EXPECT_EQ(render<"{:16}">(text), padded(lossy, 16, ' ', '<'));
        EXPECT_EQ(render<"{:*^15}">(text), padded(lossy, 15, '*', '^'));
        EXPECT_EQ(render<"{:.2}">(text), first_chars(lossy, 2));
        for (std::size_t p = 0; p <= chars(lossy) + 1; ++p) {
          SCOPED_TRACE(p);
          EXPECT_EQ(render<"{:.*}">(p, text), first_chars(lossy, p));
          EXPECT_EQ(render<"{:>12.*}">(p, text), padded(first_chars(lossy, p), 12, ' ', '>'));
        }
        // As the platform strings show the same bytes.
        const vorx::Slice<const vorx::u8> raw(text.bytes(), text.size());
        vorx::core::fmt::FormattingOptions right5;
        right5.width_opt(vorx::Some(vorx::u16{5})).align(vorx::Some(vorx::core::fmt::Alignment::Right));
        EXPECT_EQ(render<"{:?}">(text), through(raw, {}, vorx::core::ffi::debug_bytes));
        EXPECT_EQ(render<"{:>5}">(text), through(raw, right5, vorx::core::ffi::display_bytes));
        EXPECT_EQ(vorx::core::str::count::count_chars_lossy(text), chars(lossy));
        EXPECT_EQ(vorx::core::str::count::count_chars_if_utf8(text),
                  lossy.find(R) == std::string::npos ? vorx::Option<std::size_t>(vorx::Some(chars(lossy)))
                                                     : vorx::Option<std::size_t>(vorx::None));
      }
    }
  }
}

// The counters take text in blocks: each case at every offset across the
// first blocks, with more text after it.
TEST(IllFormedText, CountersAtEveryOffset) {
  GuardedPage page;
  const std::string after = "€" + std::string(20, 'b');
  for (const Row& row : rows()) {
    for (std::size_t k = 0; k <= 40; ++k) {
      SCOPED_TRACE(testing::Message() << "line " << row.line << " at " << k);
      const std::string bytes = std::string(k, 'a') + row.bytes + after;
      const std::string lossy = std::string(k, 'a') + row.lossy + after;
      for (const std::string_view follower : {"", "\x80\x80\x80"}) {
        const Str text = page.place(bytes, follower);
        EXPECT_EQ(vorx::core::str::count::count_chars_lossy(text), chars(lossy));
        EXPECT_EQ(vorx::core::str::count::count_chars_if_utf8(text),
                  lossy.find(R) == std::string::npos ? vorx::Option<std::size_t>(vorx::Some(chars(lossy)))
                                                     : vorx::Option<std::size_t>(vorx::None));
        EXPECT_EQ(render<"{:>80}">(text), padded(lossy, 80, ' ', '>'));
      }
      // Cut before the text after it: the case ends the text.
      const Str cut = page.place(std::string(k, 'a') + row.bytes);
      EXPECT_EQ(render<"{:>80}">(cut), padded(std::string(k, 'a') + row.lossy, 80, ' ', '>'));
    }
  }
}

// Cutting valid text to a precision: every cut of text whose characters of
// one to four bytes straddle the counter's 8-byte blocks at every position
// keeps exactly the first characters, flush against the unreadable page.
TEST(IllFormedText, PrecisionCutsValidTextBetweenCharacters) {
  GuardedPage page;
  const std::string unit = "a\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E";  // a é € 𝄞: 1 + 2 + 3 + 4 bytes
  std::string text;
  std::vector<std::size_t> starts;  // the byte where each character starts
  for (int i = 0; i < 7; ++i) {
    for (std::size_t len : {1u, 2u, 3u, 4u}) {
      starts.push_back(text.size());
      text += unit.substr(len == 1 ? 0 : len == 2 ? 1 : len == 3 ? 3 : 6, len);
    }
  }
  const Str placed = page.place(text);
  for (std::size_t p = 0; p <= starts.size() + 2; ++p) {
    SCOPED_TRACE(testing::Message() << "precision " << p);
    const std::size_t end = p < starts.size() ? starts[p] : text.size();
    const vorx::core::str::count::CharPrefix prefix = vorx::core::str::count::prefix_of_chars(placed, p);
    EXPECT_EQ(prefix.bytes, end);
    EXPECT_EQ(prefix.chars, p < starts.size() ? p : starts.size());
    EXPECT_EQ(render<"{:.*}">(p, placed), text.substr(0, end));
  }
}

// Text stands for characters in std::string, std::string_view and C strings
// alike.
TEST(IllFormedText, EveryStringTypeOfTheLanguage) {
  const std::string s("a\xF0\x9F", 3);
  const std::string_view v(s);
  const char* c = s.c_str();
  for (const std::string& got : {render<"{:?}">(s), render<"{:?}">(v), render<"{:?}">(c)})
    EXPECT_EQ(got, "\"a\\xF0\\x9F\"");
  for (const std::string& got : {render<"{:>4}">(s), render<"{:>4}">(v), render<"{:>4}">(c)})
    EXPECT_EQ(got, "  a" + R);
}

// A renderer padded as a whole counts what it writes as the lossy form
// would show it.
TEST(IllFormedText, PaddedRenderingCountsSubparts) {
  struct Raw {
    Str bytes;
  };
  const Raw raw{Str("a\x80\xE2\x82", 4)};
  vorx::testing::CollectSink sink;
  vorx::core::fmt::FormattingOptions options;
  options.width_opt(vorx::Some(vorx::u16{6})).align(vorx::Some(vorx::core::fmt::Alignment::Right));
  vorx::core::fmt::Formatter f(vorx::core::fmt::Write::of(sink), options);
  ASSERT_TRUE(f.pad_rendered([&](vorx::core::fmt::Formatter& g) { return g.write_str(raw.bytes); }).is_ok());
  EXPECT_EQ(sink.text, std::string("   a\x80\xE2\x82", 7));
}

}  // namespace
