// Float formatting through the format strings: Display, Debug, LowerExp and
// UpperExp of f16, f32 and f64 with every option, by the direct render and
// by the byte code alike (tests/core/fmt/sink.hpp checks that they agree).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/core/fmt/sink.hpp"
#include "vorx/core/num/flt2dec/float_fmt.hpp"
#include "vorx/fmt.hpp"
#include "vorx/std/panic/catch_unwind.hpp"
#include "vorx/std/panic/hook.hpp"

namespace {

using vorx::testing::render;

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double QUIET_NAN = std::numeric_limits<double>::quiet_NaN();

// The line is taken where the row is written, so a failure names the row and not the shared loop
// in check. The text in got is rendered while the table is being built, before check compares
// anything.
struct Row {
  int line;
  std::string got;
  std::string want;
};

// Uses EXPECT, not ASSERT, so one wrong row does not hide the rows after it.
void check(const Row* rows, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    SCOPED_TRACE(rows[i].line);
    EXPECT_EQ(rows[i].got, rows[i].want);
  }
}
// A macro because sizeof needs the array itself: inside a function taking a pointer it would give
// the pointer's size and a wrong row count. Pass only true arrays.
#define CHECK_ROWS(rows) check(rows, sizeof(rows) / sizeof(rows[0]))

// Display writes plain digits at any magnitude, the shortest that read back: the largest double
// gives 17 digits and then 292 zeros, 309 in all. The digits are the shortest for the argument's
// own width, so 0.1f gives "0.1" and not the longer digits it would need as a double. Negative
// zero keeps its sign, NaN shows none.
TEST(FloatFormat, Display) {
  const Row rows[] = {
      {__LINE__, render<"{}">(1.0), "1"},
      {__LINE__, render<"{}">(1.5), "1.5"},
      {__LINE__, render<"{}">(0.1 + 0.2), "0.30000000000000004"},
      {__LINE__, render<"{}">(1e20), "100000000000000000000"},
      {__LINE__, render<"{}">(1e-7), "0.0000001"},
      {__LINE__, render<"{}">(std::numeric_limits<double>::max()), "17976931348623157" + std::string(292, '0')},
      {__LINE__, render<"{}">(5e-324), "0." + std::string(323, '0') + "5"},
      {__LINE__, render<"{}">(-0.0), "-0"},
      {__LINE__, render<"{}">(0.0), "0"},
      {__LINE__, render<"{}">(QUIET_NAN), "NaN"},
      {__LINE__, render<"{}">(-QUIET_NAN), "NaN"},
      {__LINE__, render<"{}">(-INF), "-inf"},
      {__LINE__, render<"{}">(INF), "inf"},
      {__LINE__, render<"{}">(123.456), "123.456"},
      {__LINE__, render<"{}">(-2.5e-3), "-0.0025"},
      {__LINE__, render<"{}">(0.1f), "0.1"},
      {__LINE__, render<"{}">(16777216.0f), "16777216"},
      {__LINE__, render<"{}">(std::numeric_limits<float>::max()), "340282350000000000000000000000000000000"},
      {__LINE__, render<"{}">(std::numeric_limits<float>::denorm_min()), "0." + std::string(44, '0') + "1"},
      {__LINE__, render<"{}">(1.0f / 3), "0.33333334"},
  };
  CHECK_ROWS(rows);
}

// Without a precision, Debug writes plain digits for zero and for magnitudes from 1e-4 up to but
// not including 1e16, and the exponent form outside. Plain output has at least one fraction digit
// ("1.0"), while the exponent form adds none ("1e16"). The rows sit on both sides of each bound:
// 9999999999999998 is the last double below 1e16.
TEST(FloatFormat, DebugThresholds) {
  const Row rows[] = {
      {__LINE__, render<"{:?}">(1.0), "1.0"},
      {__LINE__, render<"{:?}">(0.0), "0.0"},
      {__LINE__, render<"{:?}">(-0.0), "-0.0"},
      {__LINE__, render<"{:?}">(1e15), "1000000000000000.0"},
      {__LINE__, render<"{:?}">(9999999999999998.0), "9999999999999998.0"},
      {__LINE__, render<"{:?}">(1e16), "1e16"},
      {__LINE__, render<"{:?}">(1e-4), "0.0001"},
      {__LINE__, render<"{:?}">(0.00009), "9e-5"},
      {__LINE__, render<"{:?}">(1.5e300), "1.5e300"},
      {__LINE__, render<"{:?}">(-1.5e-300), "-1.5e-300"},
      {__LINE__, render<"{:?}">(std::nextafter(1e-4, 0.0)), "9.999999999999999e-5"},
      {__LINE__, render<"{:?}">(INF), "inf"},
      {__LINE__, render<"{:?}">(QUIET_NAN), "NaN"},
      {__LINE__, render<"{:?}">(0.1f), "0.1"},
      {__LINE__, render<"{:?}">(1e-4f), "0.0001"},
      // The f32 bounds are the f32 values nearest to 1e-4 and 1e16.
      {__LINE__, render<"{:?}">(std::nextafter(1e-4f, 0.0f)), "9.999999e-5"},
      {__LINE__, render<"{:?}">(1e16f), "1e16"},
      {__LINE__, render<"{:?}">(std::nextafter(1e16f, 0.0f)), "9999999000000000.0"},
      {__LINE__, render<"{:?}">(3.0e38f), "3e38"},
  };
  CHECK_ROWS(rows);
}

TEST(FloatFormat, DebugBoundsAreTheNearestValuesOfEachFormat) {
  namespace f2d = vorx::core::num::imp::flt2dec;
  using vorx::core::fmt::flt::debug_lower_bound;
  using vorx::core::fmt::flt::debug_upper_bound;
  // The bounds are bit patterns, not values. For positive floats the patterns sort as the values
  // do, so being off by one here would move one neighbouring value into the other form.
  EXPECT_EQ(debug_lower_bound(f2d::F64), std::bit_cast<vorx::u64>(1e-4));
  EXPECT_EQ(debug_upper_bound(f2d::F64), std::bit_cast<vorx::u64>(1e16));
  EXPECT_EQ(debug_lower_bound(f2d::F32), std::bit_cast<vorx::u32>(1e-4f));
  EXPECT_EQ(debug_upper_bound(f2d::F32), std::bit_cast<vorx::u32>(1e16f));
#ifdef __FLT16_MAX__
  EXPECT_EQ(debug_lower_bound(f2d::F16), std::bit_cast<vorx::u16>(static_cast<_Float16>(1e-4)));
  // 0x7C00 is the pattern of f16 infinity. The largest finite f16 is 65504, so large f16 values
  // stay in plain form under Debug.
  EXPECT_EQ(debug_upper_bound(f2d::F16), 0x7C00u) << "no finite f16 reaches 1e16";
#endif
}

#ifdef __FLT16_MAX__
// Shortest digits and exact digits differ visibly at this width. Values next to 65504 are 32
// apart, so 65500 already reads back as 65504 and is what Debug prints, while "{:.1}" shows the
// exact 65504.0. Likewise the smallest subnormal, 2^-24, is 0.00000006 in shortest form and
// 0.0000000596... with a precision.
TEST(FloatFormat, Half) {
  const _Float16 tenth = static_cast<_Float16>(0.1);
  const _Float16 max = static_cast<_Float16>(65504.0);
  const _Float16 lower = static_cast<_Float16>(1e-4);
  const Row rows[] = {
      {__LINE__, render<"{}">(tenth), "0.1"},
      {__LINE__, render<"{:?}">(tenth), "0.1"},
      {__LINE__, render<"{:?}">(max), "65500.0"},
      {__LINE__, render<"{:.1}">(max), "65504.0"},
      {__LINE__, render<"{:e}">(max), "6.55e4"},
      {__LINE__, render<"{:?}">(lower), "0.0001"},
      {__LINE__, render<"{:?}">(static_cast<_Float16>(-9e-5)), "-9e-5"},
      {__LINE__, render<"{}">(std::bit_cast<_Float16>(vorx::u16{1})), "0.00000006"},
      {__LINE__, render<"{:.30}">(std::bit_cast<_Float16>(vorx::u16{1})), "0.000000059604644775390625000000"},
      {__LINE__, render<"{:?}">(std::bit_cast<_Float16>(vorx::u16{0x7C00})), "inf"},
      {__LINE__, render<"{:?}">(std::bit_cast<_Float16>(vorx::u16{0xFE00})), "NaN"},
      {__LINE__, render<"{:+08.2}">(static_cast<_Float16>(-1.5)), "-0001.50"},
  };
  CHECK_ROWS(rows);
}
#endif

// Width is a minimum that counts the sign, and numbers go to the right by default. With "0" the
// zeros go between sign and digits: -1.5 in 8 columns is "-", four zeros, "1.5". Centring puts the
// odd fill character on the right: "-1.5" in 9 leaves 5, split 2 and 3. "+" marks zero and
// infinity but not NaN.
TEST(FloatFormat, SignAndPadding) {
  const Row rows[] = {
      {__LINE__, render<"{:+}">(1.0), "+1"},
      {__LINE__, render<"{:+}">(0.0), "+0"},
      {__LINE__, render<"{:+}">(-0.0), "-0"},
      {__LINE__, render<"{:+}">(QUIET_NAN), "NaN"},
      {__LINE__, render<"{:+}">(INF), "+inf"},
      {__LINE__, render<"{:08}">(-1.5), "-00001.5"},
      {__LINE__, render<"{:8}">(1.5), "     1.5"},
      {__LINE__, render<"{:<8}">(1.5), "1.5     "},
      {__LINE__, render<"{:*^9}">(-1.5), "**-1.5***"},
      {__LINE__, render<"{:+010.2}">(3.14159), "+000003.14"},
      {__LINE__, render<"{:+010.2}">(-3.14159), "-000003.14"},
      {__LINE__, render<"{:010}">(INF), "0000000inf"},
      {__LINE__, render<"{:>6?}">(1.0), "   1.0"},
      {__LINE__, render<"{:+e}">(1234.5), "+1.2345e3"},
      {__LINE__, render<"{:010e}">(-1234.5), "-01.2345e3"},
      {__LINE__, render<"{:>{}.{}}">(2.0 / 3, 10, 4), "    0.6667"},
      {__LINE__, render<"{0:.1} {0:.2e} {0:?}">(0.125), "0.1 1.25e-1 0.125"},
      {__LINE__, render<"{:3}">(123456.5), "123456.5"},
  };
  CHECK_ROWS(rows);
}

// A precision rounds the exact binary value, and only a true tie goes to even: 0.25 is a tie and
// gives 0.2, but 0.35 is stored slightly below its decimal form and gives 0.3. A carry can add a
// digit (9.99 to "10.0"), and a negative value rounded to zero keeps its sign. With a precision,
// Debug stays plain even for 1e20.
TEST(FloatFormat, Precision) {
  const Row rows[] = {
      {__LINE__, render<"{:.1}">(0.25), "0.2"},
      {__LINE__, render<"{:.1}">(0.35), "0.3"},
      {__LINE__, render<"{:.0}">(0.5), "0"},
      {__LINE__, render<"{:.0}">(1.5), "2"},
      {__LINE__, render<"{:.0}">(2.5), "2"},
      {__LINE__, render<"{:.1}">(9.99), "10.0"},
      {__LINE__, render<"{:.3}">(1e-10), "0.000"},
      {__LINE__, render<"{:.3}">(-1e-10), "-0.000"},
      {__LINE__, render<"{:.0}">(0.0), "0"},
      {__LINE__, render<"{:.2}">(-0.0), "-0.00"},
      {__LINE__, render<"{:.3}">(QUIET_NAN), "NaN"},
      {__LINE__, render<"{:.2}">(0.005), "0.01"},  // just above 0.005 in binary
      {__LINE__, render<"{:.2}">(0.015625), "0.02"},
      {__LINE__, render<"{:.0}">(0.4), "0"},
      {__LINE__, render<"{:.0}">(0.6), "1"},
      {__LINE__, render<"{:.0}">(0.05), "0"},
      {__LINE__, render<"{:.1}">(0.05), "0.1"},
      {__LINE__, render<"{:.1}">(0.04), "0.0"},
      {__LINE__, render<"{:.20}">(0.1), "0.10000000000000000555"},
      {__LINE__, render<"{:.5}">(1e21), "1000000000000000000000.00000"},
      {__LINE__, render<"{:.2?}">(1.0), "1.00"},
      {__LINE__, render<"{:.1?}">(1e20), "100000000000000000000.0"},
      {__LINE__, render<"{:.3}">(2.0f / 3), "0.667"},
      {__LINE__, render<"{:.10}">(0.1f), "0.1000000015"},
  };
  CHECK_ROWS(rows);
}

// Without a precision the digits are the shortest, with one they are exact: 5e-324 turns into
// 4.941e-324 at three places. A carry out of the first digit raises the exponent, so 9.96 at one
// place is 1.0e1 and not 10.0e0. Zero has exponent 0.
TEST(FloatFormat, Exponent) {
  const Row rows[] = {
      {__LINE__, render<"{:e}">(1234.5), "1.2345e3"},
      {__LINE__, render<"{:e}">(0.00012), "1.2e-4"},
      {__LINE__, render<"{:e}">(1.0), "1e0"},
      {__LINE__, render<"{:.2e}">(1.0), "1.00e0"},
      {__LINE__, render<"{:E}">(1e-7), "1E-7"},
      {__LINE__, render<"{:e}">(0.0), "0e0"},
      {__LINE__, render<"{:E}">(-0.0), "-0E0"},
      {__LINE__, render<"{:.0e}">(0.0), "0e0"},
      {__LINE__, render<"{:.3e}">(0.0), "0.000e0"},
      {__LINE__, render<"{:.3E}">(0.0), "0.000E0"},
      {__LINE__, render<"{:.0e}">(2.5), "2e0"},
      {__LINE__, render<"{:.0e}">(3.5), "4e0"},
      {__LINE__, render<"{:.1e}">(9.96), "1.0e1"},
      {__LINE__, render<"{:.2e}">(1e-300), "1.00e-300"},
      {__LINE__, render<"{:e}">(5e-324), "5e-324"},
      {__LINE__, render<"{:.3e}">(5e-324), "4.941e-324"},
      {__LINE__, render<"{:e}">(INF), "inf"},
      {__LINE__, render<"{:E}">(-INF), "-inf"},
      {__LINE__, render<"{:.2e}">(QUIET_NAN), "NaN"},
      {__LINE__, render<"{:e}">(1e21f), "1e21"},
      {__LINE__, render<"{:.25e}">(0.1), "1.0000000000000000555111512e-1"},
  };
  CHECK_ROWS(rows);
}

// Digits past the end of an exact value are zeros, however many are asked.
TEST(FloatFormat, LongExactOutput) {
  const std::string tiny = render<"{:.1100}">(5e-324);
  // "0." and 1100 fraction digits.
  ASSERT_EQ(tiny.size(), 1102u);
  EXPECT_EQ(tiny.substr(0, 2 + 323), "0." + std::string(323, '0'));
  // Index 325 is the first significant digit, after "0." and 323 zeros.
  EXPECT_EQ(tiny.substr(325, 20), "49406564584124654417");
  // The value is 2^-1074, whose decimal expansion ends at fraction digit 1074, so the last
  // non-zero character is at index 2 + 1073.
  EXPECT_EQ(tiny.find_last_not_of('0'), 2u + 1073u) << "exactly 1074 fraction digits, then zeros";
  // 65535 is the largest precision that fits the two bytes the byte code gives it.
  const std::string wide = render<"{:.65535}">(1.0);
  EXPECT_EQ(wide, "1." + std::string(65535, '0'));
  // 1023 places and the leading digit make 1024 digits, the most the exponent form takes for a
  // non-zero value. Zero is not held to that limit, as the next check shows with 1500.
  const std::string sig = render<"{:.1023e}">(0.5);
  EXPECT_EQ(sig, "5." + std::string(1023, '0') + "e-1");
  EXPECT_EQ(render<"{:.1500e}">(0.0), "0." + std::string(1500, '0') + "e0");
}

// Exponent form asks for precision + 1 digits of a 1024-digit buffer.
TEST(FloatFormat, ExponentPrecisionLimit) {
  // The empty hook keeps the expected panic from printing. It is taken out again before the
  // assertions, because a failing ASSERT returns at once and would leave it in place for later
  // tests.
  vorx::panic::set_hook([](const vorx::panic::PanicHookInfo&) {});
  // 1024 places need 1025 digits, one more than the buffer holds.
  auto r = vorx::panic::catch_unwind([] { (void)vorx::format<"{:.1024e}">(1.0); });
  (void)vorx::panic::take_hook();
  ASSERT_TRUE(r.is_err());
  EXPECT_EQ(std::string_view(vorx::panic::payload_as_str(r.error())), "assertion failed: buf.len() >= sig_digits");
}

// With a width the value goes through pad_formatted_parts as parts, without
// one as text made in place: the same bytes either way.
TEST(FloatFormat, PartsAndTextAgree) {
  std::mt19937_64 rng(8);
  for (int i = 0; i < 20000; ++i) {
    // Any bit pattern is accepted, so NaN and infinities are compared too.
    const double v = std::bit_cast<double>(rng());
    const int p = static_cast<int>(rng() % 30);
    // Each output has at least one character, so a width of 1 never pads: it changes the path
    // taken and must not change the text.
    EXPECT_EQ(render<"{:1}">(v), render<"{}">(v));
    EXPECT_EQ(render<"{:1?}">(v), render<"{:?}">(v));
    EXPECT_EQ(render<"{:1e}">(v), render<"{:e}">(v));
    EXPECT_EQ(render<"{:1E}">(v), render<"{:E}">(v));
    EXPECT_EQ(render<"{:1.{}}">(v, p), render<"{:.{}}">(v, p));
    EXPECT_EQ(render<"{:1.{}e}">(v, p), render<"{:.{}e}">(v, p));
  }
}

// A failing sink stops the output at once and its error comes back.
TEST(FloatFormat, SinkErrors) {
  for (int fail_at = 1; fail_at <= 3; ++fail_at) {
    SCOPED_TRACE(fail_at);
    vorx::testing::CollectSink sink;
    sink.fail_at = fail_at;
    EXPECT_TRUE(vorx::write<"{:>30.3}">(sink, -1.25).is_err());
    // The count equals the failing call's number only if nothing was written after the error. The
    // padded output must therefore take at least three writes, or the last round would not fail.
    EXPECT_EQ(sink.calls, fail_at);
  }
  vorx::testing::CollectSink once;
  // Without a width there may be only a single write, so the first one is made to fail.
  once.fail_at = 1;
  EXPECT_TRUE(vorx::write<"{}">(once, 1e300).is_err());
}

}  // namespace

namespace {

// Arguments assembled by hand, as a code generator emits them: placeholders
// with options, width and precision in the byte code, and the library's
// slot functions for each float width (an f16 as its bit pattern).
TEST(FloatFormat, HandAssembledByteCode) {
  namespace flt = vorx::core::fmt::flt;
  using vorx::core::fmt::Argument;
  const double d = -1.25;
  const float f = 0.1f;
  // Exponent field 11 means 2^-4 and the fraction is 614/1024, so the value is about 0.09998, for
  // which 1e-1 is the shortest form.
  const vorx::u16 h = 0x2E66;  // f16 0.1
  const double tiny = 1e-7;
  // In placeholder order: the template holds no indices, so each placeholder takes the next
  // argument.
  const Argument args[] = {Argument::of(d, &flt::f64_display), Argument::of(f, &flt::f32_debug),
                           Argument::of(h, &flt::f16_lower_exp), Argument::of(tiny, &flt::f64_upper_exp),
                           Argument::of(d, &flt::f64_debug)};
  // "{:+09.3}": options word with "+", "0", width and precision given;
  // "{:?}" default; "{:e}"; "{:E}"; "{:>8?}".
  const vorx::u32 plus_zero = 0x60000020u | (1u << 21) | (1u << 24) | (1u << 27) | (1u << 28);
  // Alignment is the two-bit field at bit 29. The default word holds 3 there, so it is cleared
  // before 1, right, is set; setting the bit alone would leave 3. Bit 27 says that a width
  // follows.
  const vorx::u32 right8 = (0x60000020u & ~(3u << 29)) | (1u << 29) | (1u << 27);
  std::vector<vorx::u8> code;
  // Appends the low n bytes of v, lowest first: push(9, 2) adds 9, 0.
  const auto push = [&](vorx::u64 v, int n) {
    for (int i = 0; i < n; ++i) code.push_back(static_cast<vorx::u8>(v >> (8 * i)));
  };
  code.push_back(0x87);  // options, width, precision
  push(plus_zero, 4);
  push(9, 2);
  push(3, 2);
  // A literal is its length and then its bytes, here a single space. 0xC0 is a placeholder with
  // default options. 0x83 lacks the precision bit of 0x87, so only the options word and a width
  // may follow it.
  code.insert(code.end(), {1, ' ', 0xC0, 1, ' ', 0xC0, 1, ' ', 0xC0, 1, ' ', 0x83});
  push(right8, 4);
  push(8, 2);
  // Ends the template. from_template gets a pointer and no length, so the end has to be in the
  // bytes.
  code.push_back(0x00);
  vorx::testing::CollectSink sink;
  ASSERT_TRUE(vorx::core::fmt::write(vorx::core::fmt::Write::of(sink),
                                     vorx::core::fmt::Arguments::from_template(code.data(), args))
                  .is_ok());
  // The last field is eight wide, three spaces and "-1.25", after the literal space; hence four
  // spaces in a row.
  EXPECT_EQ(sink.text, "-0001.250 0.1 1e-1 1E-7    -1.25");
}

}  // namespace
