// Formatting with the C++ standard library: its types' Display and Debug,
// and rendering into a std::string and through output iterators.
#include "vorx/core/fmt/impls/std.hpp"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <iterator>
#include <list>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/core/fmt/sink.hpp"
#include "tests/support/text_cases.hpp"
#include "vorx/fmt.hpp"

namespace {

using Case = vorx::testing::TextCase;
using vorx::testing::check_texts;
using vorx::testing::render;

// Renders standard library values through `render`, then writes with `format_to` into a string,
// into containers through inserting iterators, and into a plain buffer. The kind of target decides
// what the caller gets back: a string target yields a result that can be tested for an error,
// while an iterator target yields the position after the last character, so there a failure shows
// only as shorter output.
TEST(StdTypes, DisplayAndDebug) {
  const std::string text = "say \"hi\"";
  std::string mutable_text = "mut";
  // A non-const `char*` must print as the text it points to, not as an address.
  char* raw = mutable_text.data();
  const int ints[] = {1, -2, 3};
  const std::vector<int> v = {4, 5};
  const std::vector<std::string> words = {"a", "b\n"};
  const std::array<unsigned, 2> a = {7, 8};
  // Covers two of the three elements, so the -2 must be the last one printed.
  const std::span<const int> sp(ints, 2);
  const std::optional<int> some = 9;
  const std::optional<int> none;
  // A tuple of one keeps a trailing comma, "(1,)", which tells it from a bare value in
  // parentheses. Options reach the elements: `{:x?}` turns 10 and 255 into a and ff.
  const Case cases[] = {
      {__LINE__, render<"{}">(text), "say \"hi\""},
      {__LINE__, render<"{:?}">(text), "\"say \\\"hi\\\"\""},
      {__LINE__, render<"[{:>5}]">(std::string("ab")), "[   ab]"},
      {__LINE__, render<"{} {:?}">(raw, raw), "mut \"mut\""},
      {__LINE__, render<"{:?}">(std::string_view("q'")), "\"q'\""},
      {__LINE__, render<"{:?} {:?}">(some, none), "Some(9) None"},
      {__LINE__, render<"{:?}">(std::pair{1, std::string("x")}), "(1, \"x\")"},
      {__LINE__, render<"{:?}">(std::tuple{1, 'c', true}), "(1, 'c', true)"},
      {__LINE__, render<"{:?}">(std::tuple{1}), "(1,)"},
      {__LINE__, render<"{:?}">(std::tuple<>{}), "()"},
      {__LINE__, render<"{:?}">(ints), "[1, -2, 3]"},
      {__LINE__, render<"{:?}">(v), "[4, 5]"},
      {__LINE__, render<"{:?}">(words), "[\"a\", \"b\\n\"]"},
      {__LINE__, render<"{:?}">(a), "[7, 8]"},
      {__LINE__, render<"{:?}">(sp), "[1, -2]"},
      {__LINE__, render<"{:?}">(std::vector<std::optional<int>>{1, std::nullopt}), "[Some(1), None]"},
      {__LINE__, render<"{:x?}">(std::vector<int>{10, 255}), "[a, ff]"},
      {__LINE__, render<"{:#?}">(std::pair{1, 2}), "(\n    1,\n    2,\n)"},
      {__LINE__, render<"{:#?}">(v), "[\n    4,\n    5,\n]"},
  };
  check_texts(cases);
}

TEST(StdTypes, FormatToStdStringAppends) {
  std::string out = "> ";
  ASSERT_TRUE(vorx::format_to<"{} + {} = {:>3}">(out, 1, 2, 3).is_ok());
  // A second call continues after the first one's text; neither clears what the string already
  // holds.
  ASSERT_TRUE(vorx::format_to<";">(out).is_ok());
  EXPECT_EQ(out, "> 1 + 2 =   3;");
}

TEST(StdTypes, FormatToOutputIterators) {
  std::vector<char> bytes;
  // The accented letter takes several bytes in UTF-8, and they must arrive whole and in order
  // through an iterator that takes one `char` at a time.
  auto end = vorx::format_to<"{:?}">(std::back_inserter(bytes), std::pair{1, "é"});
  (void)end;
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "(1, \"é\")");

  // A list has no contiguous storage, so the text can only arrive through the iterator.
  std::list<char> chars;
  vorx::format_to<"{:04}">(std::back_inserter(chars), 42);
  EXPECT_EQ(std::string(chars.begin(), chars.end()), "0042");

  // A plain pointer: the iterator returned points past what was written.
  char buf[16] = {};
  char* past = vorx::format_to<"{}-{}">(buf, 12, 345);
  // The text is bounded by the returned pointer, so the check needs no terminating null.
  EXPECT_EQ(std::string(buf, past), "12-345");
  EXPECT_EQ(past - buf, 6);
}

TEST(StdTypes, FormatToStopsAtAFailingFormatter) {
  struct Failing {
    vorx::core::fmt::Result fmt(vorx::core::fmt::Formatter&) const { return vorx::Err(vorx::core::fmt::Error{}); }
  };
  std::string out;
  // Output stops at the failing value: the "a" before it stays in the string and the "b" after it
  // is never written.
  EXPECT_TRUE(vorx::format_to<"a{}b">(out, Failing{}).is_err());
  EXPECT_EQ(out, "a");
  char buf[8] = {};
  // No error comes back here; the returned pointer stops after "xy", two characters in.
  char* past = vorx::format_to<"xy{}z">(buf, Failing{});
  EXPECT_EQ(std::string(buf, past), "xy");
}

}  // namespace
