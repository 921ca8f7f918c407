// Numbers in parts (Part/Formatted) and their padding; format_inner and its
// starting capacity.
#include <gtest/gtest.h>

#include <string>

#include "tests/core/fmt/sink.hpp"
#include "vorx/fmt.hpp"

namespace {

using vorx::Str;
using vorx::core::fmt::Alignment;
using vorx::core::fmt::Formatter;
using vorx::core::fmt::FormattingOptions;
using vorx::core::num::imp::fmt::Formatted;
using vorx::core::num::imp::fmt::Part;
using vorx::testing::CollectSink;

// Checks numbers described as a sign and a list of parts: their lengths, how a Formatter pads
// them, and how many writes a long zero run takes. The padding rows go through `padded`, which
// makes a new sink and Formatter for each call, so no row affects another. The remaining tests
// cover the capacity a String starts with before formatting, and the panic raised when a value's
// own formatter reports an error.
TEST(Parts, Lengths) {
  struct Row {
    int line;
    Part part;
    vorx::usize len;
  };
  const Row rows[] = {
      {__LINE__, Part::zero(0), 0},     {__LINE__, Part::zero(70), 70},   {__LINE__, Part::number(0), 1},
      {__LINE__, Part::number(9), 1},   {__LINE__, Part::number(10), 2},  {__LINE__, Part::number(999), 3},
      {__LINE__, Part::number(1000), 4}, {__LINE__, Part::number(65535), 5}, {__LINE__, Part::copy("abc"), 3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    EXPECT_EQ(r.part.len(), r.len);
  }
  const Part parts[] = {Part::copy("1."), Part::zero(3), Part::copy("e"), Part::number(12)};
  EXPECT_EQ((Formatted{"-", parts}.len()), 9u);
}

// Returns the padded text, or "<error>" if writing fails, in which case the options are not
// compared. A Formatter can go on to write other values, so settings changed for one number must
// not remain for the next.
std::string padded(const Formatted& value, FormattingOptions options) {
  CollectSink sink;
  Formatter f(vorx::core::fmt::Write::of(sink), options);
  const FormattingOptions before = f.options();
  if (f.pad_formatted_parts(value).is_err()) return "<error>";
  EXPECT_EQ(f.options(), before) << "the options are put back";
  return sink.text;
}

TEST(Parts, PadFormattedParts) {
  // With its sign this number is 76 characters long (1 + 2 + 70 + 1 + 2), far beyond width 8, so
  // padding must add nothing.
  const Part parts[] = {Part::copy("1."), Part::zero(70), Part::copy("e"), Part::number(12)};
  const Formatted big{"-", parts};
  const std::string digits = "1." + std::string(70, '0') + "e12";
  const Part small_parts[] = {Part::copy("5e"), Part::number(3)};
  const Formatted small{"+", small_parts};
  const Formatted unsigned_small{"", small_parts};
  FormattingOptions none;
  // The variants below are copies of this one with settings added, so it must be complete before
  // they are made.
  FormattingOptions w8;
  w8.width_opt(vorx::Some(vorx::u16{8}));
  FormattingOptions w8_left = w8;
  w8_left.align(vorx::Some(Alignment::Left));
  FormattingOptions w8_center_star = w8;
  w8_center_star.align(vorx::Some(Alignment::Center)).fill(U'*');
  FormattingOptions w8_zero = w8;
  w8_zero.sign_aware_zero_pad(true);
  FormattingOptions w8_zero_left = w8_zero;
  w8_zero_left.align(vorx::Some(Alignment::Left));
  // Width 1 is less than the four characters of "+5e3", so the zero flag has nothing to fill.
  FormattingOptions w1_zero;
  w1_zero.width_opt(vorx::Some(vorx::u16{1})).sign_aware_zero_pad(true);
  struct Row {
    int line;
    Formatted value;
    FormattingOptions options;
    std::string want;
  };
  // "+5e3" leaves four places to fill at width 8, split two and two when centred. Without a sign,
  // "5e3" leaves five, all zeros under the zero flag.
  const Row rows[] = {
      {__LINE__, big, none, "-" + digits},
      {__LINE__, small, none, "+5e3"},
      {__LINE__, small, w8, "    +5e3"},            // no alignment given: right
      {__LINE__, small, w8_left, "+5e3    "},
      {__LINE__, small, w8_center_star, "**+5e3**"},
      {__LINE__, small, w8_zero, "+00005e3"},       // sign first, then zeros
      {__LINE__, small, w8_zero_left, "+00005e3"},  // "0" overrides the alignment
      {__LINE__, unsigned_small, w8_zero, "000005e3"},
      {__LINE__, small, w1_zero, "+5e3"},
      {__LINE__, big, w8, "-" + digits},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    EXPECT_EQ(padded(r.value, r.options), r.want);
  }
}

TEST(Parts, ZeroRunsAreWrittenInChunksOf64) {
  const Part parts[] = {Part::zero(130)};
  CollectSink sink;
  ASSERT_TRUE((Formatted{"", parts}.write(vorx::core::fmt::Write::of(sink))).is_ok());
  EXPECT_EQ(sink.text, std::string(130, '0'));
  // 130 zeros go out as 64 + 64 + 2. The exact count also shows that the empty sign makes no write
  // of its own.
  EXPECT_EQ(sink.calls, 3);
}

TEST(FormatInner, StartingCapacity) {
  using vorx::alloc::fmt::format::estimated_capacity;
  using vorx::alloc::fmt::format::format_inner;
  const int x = 5;
  struct Row {
    int line;
    vorx::usize capacity;
    vorx::usize want;
  };
  // Text without placeholders gets its exact length, 11 here. With a placeholder the literal
  // length is doubled, so "abc" gives 6, but a short string that begins with a placeholder gets 0.
  // Sixteen literal bytes after a leading placeholder are enough to give 32.
  const Row rows[] = {
      {__LINE__, estimated_capacity(vorx::format_args<"{}">(x)), 0},
      {__LINE__, estimated_capacity(vorx::format_args<"abc{}">(x)), 6},
      {__LINE__, estimated_capacity(vorx::format_args<"{}abc">(x)), 0},
      {__LINE__, estimated_capacity(vorx::format_args<"{}0123456789abcdef">(x)), 32},
      {__LINE__, estimated_capacity(vorx::format_args<"static text">()), 11},
      {__LINE__, format_inner(vorx::format_args<"abc{}">(x)).capacity(), 6},
      {__LINE__, format_inner(vorx::format_args<"static text">()).capacity(), 11},
      // The direct front end starts with the same capacity.
      {__LINE__, vorx::format<"abc{}">(x).capacity(), 6},
      {__LINE__, vorx::format<"{}0123456789abcdef">(x).capacity(), 32},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    EXPECT_EQ(r.capacity, r.want);
  }
  EXPECT_EQ(std::string_view(format_inner(vorx::format_args<"abc{}">(x))), "abc5");
}

TEST(FormatInnerDeathTest, AFormattingErrorIntoAStringPanics) {
  // Returns an error although the String itself refused nothing, which is the mismatch the panic
  // message describes.
  struct Failing {
    vorx::core::fmt::Result fmt(Formatter&) const { return vorx::Err(vorx::core::fmt::Error{}); }
  };
  const Failing bad;
  // The death assertion runs the statement in a child process, so the panic does not end the test
  // program. The byte-code route and the direct front end are tried separately and must give the
  // same message.
  EXPECT_DEATH((void)vorx::alloc::fmt::format::format_inner(vorx::format_args<"{}">(bad)),
               "a formatting trait implementation returned an error when the underlying stream did not: Error");
  EXPECT_DEATH((void)vorx::format<"{}">(bad),
               "a formatting trait implementation returned an error when the underlying stream did not: Error");
}

}  // namespace
