// The compile-time front end end to end: format strings with every kind of
// placeholder, rendered through the engine.
#include <gtest/gtest.h>

#include <string>

#include "tests/core/fmt/sink.hpp"
#include "tests/support/text_cases.hpp"
#include "vorx/fmt.hpp"

namespace {

using vorx::testing::CollectSink;
using vorx::testing::render;

using Case = vorx::testing::TextCase;
using vorx::testing::check_texts;

// Runs format strings through the compiler front end and the engine together and compares the
// finished text, first for built-in values, then for user types and the library's own option,
// result, vector and location types. Most checks go through render, while those about the number
// of writes or about errors use a collecting sink that can be told to fail at a given call. User
// types join in by members or by a specialisation of Display, and both routes are used here.
TEST(Format, PlaceholderFeatures) {
  const vorx::Str s = "abc";
  // Some rows fix rules that are easy to miss. In "{1} {0} {}" the last placeholder prints slot 0,
  // so explicit indexes do not move the implicit count at this level. Sign and prefix are part of
  // the width: "{:+05}" of 42 is +0042, and "{:#06x}" of 255 is 0x00ff. Centring puts the odd
  // space on the right. "{:.1e}" of 1250 lies halfway and goes to the even digit, 1.2e3.
  const Case cases[] = {
      {__LINE__, render<"plain text">(), "plain text"},
      {__LINE__, render<"{{}} {{{}}}">(1), "{} {1}"},
      {__LINE__, render<"{} {} {}">(1, -2, 3u), "1 -2 3"},
      {__LINE__, render<"{1} {0} {}">(10, 20), "20 10 10"},
      {__LINE__, render<"[{:>6}]">(s), "[   abc]"},
      {__LINE__, render<"[{:<6}]">(s), "[abc   ]"},
      {__LINE__, render<"[{:^6}]">(s), "[ abc  ]"},
      {__LINE__, render<"[{:*^7}]">(s), "[**abc**]"},
      {__LINE__, render<"[{:é>5}]">(s), "[ééabc]"},
      {__LINE__, render<"[{:6}]">(42), "[    42]"},
      {__LINE__, render<"[{:<6}]">(42), "[42    ]"},
      {__LINE__, render<"[{:+}]">(42), "[+42]"},
      {__LINE__, render<"[{:+05}]">(42), "[+0042]"},
      {__LINE__, render<"[{:05}]">(-42), "[-0042]"},
      {__LINE__, render<"[{:#x}]">(255u), "[0xff]"},
      {__LINE__, render<"[{:#06x}]">(255), "[0x00ff]"},
      {__LINE__, render<"[{:X}]">(48879), "[BEEF]"},
      {__LINE__, render<"[{:o}]">(8), "[10]"},
      {__LINE__, render<"[{:#b}]">(5), "[0b101]"},
      {__LINE__, render<"[{:e}]">(1234), "[1.234e3]"},
      {__LINE__, render<"[{:E}]">(1200), "[1.2E3]"},
      {__LINE__, render<"[{:.1e}]">(1250), "[1.2e3]"},
      {__LINE__, render<"[{:?}]">(s), "[\"abc\"]"},
      {__LINE__, render<"[{:x?}]">(255), "[ff]"},
      {__LINE__, render<"[{:X?}]">(255), "[FF]"},
      {__LINE__, render<"[{:.2}]">(s), "[ab]"},
      {__LINE__, render<"[{:5.1}]">(s), "[a    ]"},
      {__LINE__, render<"[{:{}}]">(s, 5), "[abc  ]"},
      {__LINE__, render<"[{:>{}.{}}]">(s, 4, 2), "[  ab]"},
      // Width and precision named by "n$", and the precision of ".*" taken
      // before the value.
      {__LINE__, render<"[{:1$}]">(7, 5), "[    7]"},
      {__LINE__, render<"[{:.1$}]">(s, 2), "[ab]"},
      {__LINE__, render<"[{:>1$.2$}]">(s, 6, 1), "[     a]"},
      {__LINE__, render<"[{:0$}]">(3), "[  3]"},
      {__LINE__, render<"[{:03$}|{:<2$}]">(4, 6, 3, 5), "[00004|6  ]"},
      {__LINE__, render<"[{:.*}]">(2, s), "[ab]"},
      {__LINE__, render<"[{:.*}|{}]">(1, s, 9), "[a|9]"},
      {__LINE__, render<"[{:>5.*}]">(2, s), "[   ab]"},
      {__LINE__, render<"[{1:.*}]">(2, s), "[ab]"},
      {__LINE__, render<"[{:>{1}}] [{}]">(s, 5), "[  abc] [5]"},
      {__LINE__, render<"[{0:?}] [{0}]">(s), "[\"abc\"] [abc]"},
      {__LINE__, render<"{}{}">(true, false), "truefalse"},
      {__LINE__, render<"[{:>6}]">(true), "[  true]"},
      {__LINE__, render<"{} {:?} {:?}">(U'é', U'\'', U'"'), "é '\\'' '\"'"},
      {__LINE__, render<"{}">("literal"), "literal"},
      {__LINE__, render<"{}">(vorx::String::from("heap")), "heap"},
      {__LINE__, render<"{:?}">(vorx::String::from("q\"")), "\"q\\\"\""},
      {__LINE__, render<"{}">(static_cast<vorx::u128>(-1)), "340282366920938463463374607431768211455"},
      {__LINE__, render<"{}">(static_cast<vorx::i128>(static_cast<vorx::u128>(1) << 127)),
       "-170141183460469231731687303715884105728"},
  };
  check_texts(cases);
}

TEST(Format, IntoStringAndWriteIntoString) {
  vorx::String s = vorx::format<"{} + {} = {:>3}">(1, 2, 3);
  EXPECT_EQ(std::string_view(s), "1 + 2 =   3");
  vorx::String t;
  // Writing appends, so the second write continues behind the "7-" of the first.
  ASSERT_TRUE(vorx::write<"{}-">(t, 7).is_ok());
  ASSERT_TRUE(vorx::write<"{}">(t, 8).is_ok());
  EXPECT_EQ(std::string_view(t), "7-8");
}

TEST(Format, NoPlaceholdersGivesTheStaticForm) {
  const vorx::core::fmt::Arguments& a = vorx::format_args<"no {{placeholders}}">();
  // With no placeholder there is nothing to format, so the whole text is available through as_str,
  // with the doubled braces already reduced to single ones.
  ASSERT_TRUE(a.is_static());
  EXPECT_EQ(std::string_view(*a.as_str()), "no {placeholders}");
}

TEST(Format, LiteralsAreOneWriteEach) {
  CollectSink sink;
  ASSERT_TRUE(vorx::write<"ab{}cd">(sink, 1).is_ok());
  EXPECT_EQ(sink.text, "ab1cd");
  // The three writes are "ab", "1" and "cd".
  EXPECT_EQ(sink.calls, 3);
}

TEST(Format, FailingSinkStopsTheRender) {
  for (int fail_at = 1; fail_at <= 3; ++fail_at) {
    SCOPED_TRACE(fail_at);
    CollectSink sink;
    sink.fail_at = fail_at;
    EXPECT_TRUE(vorx::write<"ab{}cd">(sink, 1).is_err());
    // The call that fails is the last one made: with fail_at 2 the sink holds "ab", refuses "1"
    // and is not asked to take "cd".
    EXPECT_EQ(sink.calls, fail_at);
  }
}

// A user type made printable by members and by specialisation.
struct Point {
  int x;
  int y;
  // Writes into the formatter it was given, so a format string can be used inside another type's
  // fmt and its error is passed on.
  vorx::core::fmt::Result fmt(vorx::core::fmt::Formatter& f) const {
    return vorx::write<"({}, {})">(f, x, y);
  }
  // Goes through the struct builder, which brings the pretty form for {:#?} without further code.
  vorx::core::fmt::Result fmt_debug(vorx::core::fmt::Formatter& f) const {
    return f.debug_struct("Point").field("x", x).field("y", y).finish();
  }
};

// Has no formatting members; its Display comes from the specialisation below.
struct Celsius {
  int degrees;
};

// Pads its whole rendering; counts how often it renders.
struct Range {
  int from, to;
  // Mutable because fmt is const and still has to count.
  mutable int renders = 0;
  vorx::core::fmt::Result fmt(vorx::core::fmt::Formatter& f) const {
    // The closure writes to g and not to f, which lets pad_rendered treat the two numbers and the
    // dots as one text. Writing to f directly would bypass the padding.
    return f.pad_rendered([&](vorx::core::fmt::Formatter& g) {
      ++renders;
      return vorx::write<"{}..{}">(g, from, to);
    });
  }
};

}  // namespace

// A specialisation must be declared in a namespace that encloses the template, so the unnamed
// namespace is closed before it and reopened after. It also has to come before the first use of
// Display for Celsius.
template <>
struct vorx::core::fmt::Display<Celsius> {
  static Result fmt(const Celsius& c, Formatter& f) { return vorx::write<"{}°C">(f, c.degrees); }
};

namespace {

TEST(Format, UserTypes) {
  const Point p{1, -2};
  EXPECT_EQ(render<"{} {:?}">(p, p), "(1, -2) Point { x: 1, y: -2 }");
  EXPECT_EQ(render<"{:#?}">(p), "Point {\n    x: 1,\n    y: -2,\n}");
  // The degree sign comes from the specialisation, which shows that it was picked although Celsius
  // has no fmt member.
  EXPECT_EQ(render<"{}">(Celsius{21}), "21°C");
}

TEST(Format, PadRenderedPadsTheWhole) {
  const Range r{3, 17};
  // The text "3..17" has 5 characters. Width 9 leaves 4 to fill, placed on the right by default,
  // and width 10 centred leaves 5, split into 2 and 3. The fill é counts as one character although
  // it takes two bytes. Width 3 is too small and cuts nothing.
  const Case cases[] = {
      {__LINE__, render<"[{}]">(r), "[3..17]"},
      {__LINE__, render<"[{:9}]">(r), "[3..17    ]"},
      {__LINE__, render<"[{:>9}]">(r), "[    3..17]"},
      {__LINE__, render<"[{:é^10}]">(r), "[éé3..17ééé]"},
      {__LINE__, render<"[{:3}]">(r), "[3..17]"},
      {__LINE__, render<"[{:>1$}]">(r, 6), "[ 3..17]"},
  };
  check_texts(cases);
  // Without a width it renders once, straight into the sink.
  CollectSink sink;
  // The table above has already raised the counter, so it is set back before the single render is
  // counted.
  r.renders = 0;
  ASSERT_TRUE(vorx::write<"{}">(sink, r).is_ok());
  EXPECT_EQ(r.renders, 1);
  // A failing sink stops it: nothing after the fill that failed.
  CollectSink failing;
  // With right alignment the fill comes first, so the first write is padding and its failure
  // leaves the sink empty.
  failing.fail_at = 1;
  EXPECT_TRUE(vorx::write<"{:>9}">(failing, r).is_err());
  EXPECT_EQ(failing.text, "");
}

TEST(Format, VocabularyTypes) {
  vorx::Option<int> some = vorx::Some(3);
  vorx::Option<int> none = vorx::None;
  vorx::Result<int, vorx::Str> ok = vorx::Ok(1);
  vorx::Result<int, vorx::Str> err = vorx::Err(vorx::Str("bad"));
  vorx::Vec<int> v{1, 2, 3};
  const vorx::panic::Location loc{"a.cpp", 3, 7};
  EXPECT_EQ(render<"{:?} {:?}">(some, none), "Some(3) None");
  EXPECT_EQ(render<"{:?} {:?}">(ok, err), "Ok(1) Err(\"bad\")");
  // The vector and its slice must print alike, as a list without a type name.
  EXPECT_EQ(render<"{:?} {:?}">(v, v.as_slice()), "[1, 2, 3] [1, 2, 3]");
  EXPECT_EQ(render<"{:#?}">(v), "[\n    1,\n    2,\n    3,\n]");
  // Display gives the short file:line:column form, Debug the full struct with the file name in
  // quotes.
  EXPECT_EQ(render<"{} {:?}">(loc, loc), "a.cpp:3:7 Location { file: \"a.cpp\", line: 3, column: 7 }");
  // An Ok without a value still prints its empty content, as "Ok(())".
  vorx::core::fmt::Result fine = vorx::Ok();
  vorx::core::fmt::Result failed = vorx::Err(vorx::core::fmt::Error{});
  EXPECT_EQ(render<"{:?} {:?} {}">(fine, failed, vorx::core::fmt::Error{}),
            "Ok(()) Err(Error) an error occurred when formatting an argument");
}

}  // namespace
