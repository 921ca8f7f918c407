// The integer renderers: every radix and the exponent form, signs, padding
// and the extremes of each width.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <limits>
#include <string>

#include "tests/core/fmt/sink.hpp"
#include "tests/support/text_cases.hpp"
#include "vorx/fmt.hpp"

namespace {

using vorx::i128;
using vorx::u128;
using vorx::testing::render;

using Case = vorx::testing::TextCase;
using vorx::testing::check_texts;

// Each row pairs its own __LINE__ with a rendered text and the expected one, so a row can be moved
// or added freely. The minimums matter because a negative minimum has no positive counterpart in
// its own type: std::int8_t reaches -128 but only +127.
TEST(Integers, Decimal) {
  // Held as u128 so that ten16 * ten16 is computed in 128 bits. The product, 10^32, would wrap in
  // 64 bits. Adding 5 to it gives a number with 31 zeros between its outer digits, and those zeros
  // must all be printed.
  const u128 ten16 = 10000000000000000ull;
  // The sign counts towards the width, and zero padding goes between sign and digits: {:04} of -5
  // gives "-005". Numbers align right by default. Centring puts the odd fill character on the
  // right: {:^5} of "-5" has three to place, one before and two after. A width below the length
  // cuts nothing off.
  const Case cases[] = {
      {__LINE__, render<"{}">(0), "0"},
      {__LINE__, render<"{}">(7), "7"},
      {__LINE__, render<"{}">(10), "10"},
      {__LINE__, render<"{}">(999), "999"},
      {__LINE__, render<"{}">(1000), "1000"},
      {__LINE__, render<"{}">(10000), "10000"},
      {__LINE__, render<"{}">(123456789), "123456789"},
      {__LINE__, render<"{}">(std::numeric_limits<std::int8_t>::min()), "-128"},
      {__LINE__, render<"{}">(std::numeric_limits<std::uint8_t>::max()), "255"},
      {__LINE__, render<"{}">(std::numeric_limits<std::int16_t>::min()), "-32768"},
      {__LINE__, render<"{}">(std::numeric_limits<std::uint16_t>::max()), "65535"},
      {__LINE__, render<"{}">(std::numeric_limits<std::int32_t>::min()), "-2147483648"},
      {__LINE__, render<"{}">(std::numeric_limits<std::uint32_t>::max()), "4294967295"},
      {__LINE__, render<"{}">(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
      {__LINE__, render<"{}">(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
      {__LINE__, render<"{}">(ten16 - 1), "9999999999999999"},
      {__LINE__, render<"{}">(ten16), "10000000000000000"},
      {__LINE__, render<"{}">(ten16 * ten16), "100000000000000000000000000000000"},
      {__LINE__, render<"{}">(ten16 * ten16 + 5), "100000000000000000000000000000005"},
      {__LINE__, render<"{}">(~u128{0}), "340282366920938463463374607431768211455"},
      {__LINE__, render<"{}">(static_cast<i128>(~u128{0} >> 1)), "170141183460469231731687303715884105727"},
      {__LINE__, render<"{}">(i128{-1}), "-1"},
      {__LINE__, render<"{:04}">(-5), "-005"},
      {__LINE__, render<"{:+04}">(5), "+005"},
      {__LINE__, render<"{:+}">(0), "+0"},
      {__LINE__, render<"{:5}">(-5), "   -5"},
      {__LINE__, render<"{:<5}">(-5), "-5   "},
      {__LINE__, render<"{:^5}">(-5), " -5  "},
      {__LINE__, render<"{:^6}">(-5), "  -5  "},
      {__LINE__, render<"{:x>+6}">(12), "xxx+12"},
      {__LINE__, render<"{:1}">(12345), "12345"},
      {__LINE__, render<"{:#}">(5), "5"},
  };
  check_texts(cases);
}

// In these radixes a negative value shows the two's complement bits of its own type, so the
// argument's width decides the digit count: -1 is "ff" as std::int8_t but sixteen f's as
// std::int64_t. Plain {:?} stays decimal and signed, while {:x?} switches to hex.
TEST(Integers, Radixes) {
  // Octal digits take three bits each, so the top digit is partial: 64 bits are 21 groups and one
  // bit, hence a 1 before 21 sevens, and 128 bits are 42 groups and two bits, hence a leading 3.
  // The # prefix counts towards the width, so {:#06x} of 255 has room for two zeros, and it stays
  // lowercase under X.
  const Case cases[] = {
      {__LINE__, render<"{:x} {:X} {:o} {:b}">(0, 0, 0, 0), "0 0 0 0"},
      {__LINE__, render<"{:x}">(static_cast<std::int8_t>(-1)), "ff"},
      {__LINE__, render<"{:x}">(static_cast<std::int16_t>(-2)), "fffe"},
      {__LINE__, render<"{:X}">(-1), "FFFFFFFF"},
      {__LINE__, render<"{:x}">(std::int64_t{-1}), "ffffffffffffffff"},
      {__LINE__, render<"{:x}">(~u128{0}), "ffffffffffffffffffffffffffffffff"},
      {__LINE__, render<"{:x}">(i128{-1}), "ffffffffffffffffffffffffffffffff"},
      {__LINE__, render<"{:o}">(~u128{0}), "3777777777777777777777777777777777777777777"},
      {__LINE__, render<"{:b}">(u128{1} << 127), "1" + std::string(127, '0')},
      {__LINE__, render<"{:#X}">(u128{0xABCDEF} << 64), "0xABCDEF0000000000000000"},
      {__LINE__, render<"{:o}">(std::int64_t{-1}), "1777777777777777777777"},
      {__LINE__, render<"{:#x}">(255), "0xff"},
      {__LINE__, render<"{:#06x}">(255), "0x00ff"},
      {__LINE__, render<"{:#X}">(255), "0xFF"},
      {__LINE__, render<"{:#o}">(8), "0o10"},
      {__LINE__, render<"{:o}">(std::uint8_t{255}), "377"},
      {__LINE__, render<"{:#b}">(5), "0b101"},
      {__LINE__, render<"{:b}">(std::int8_t{-128}), "10000000"},
      {__LINE__, render<"{:010b}">(5), "0000000101"},
      {__LINE__, render<"{:>8x}">(255), "      ff"},
      {__LINE__, render<"{:+x}">(255), "+ff"},
      {__LINE__, render<"{:#?}">(5), "5"},
      {__LINE__, render<"{:#x?}">(255), "0xff"},
      {__LINE__, render<"{:x?}">(std::int8_t{-1}), "ff"},
      {__LINE__, render<"{:?}">(std::int8_t{-1}), "-1"},
  };
  check_texts(cases);
}

// Without a precision, trailing zeros of the mantissa are dropped, so 1200 gives "1.2e3". With
// one, exactly that many decimals appear, padded with zeros if the number is shorter.
TEST(Integers, ExponentForm) {
  // Rounding sends exact ties to the even digit: with one decimal 1250 gives 1.2 and 1350 gives
  // 1.4, while 1251 lies above the tie and gives 1.3. A carry out of the top digit raises the
  // exponent, so 999 becomes "1.0e3". Zero padding follows the sign: "-1.234e3" already fills
  // {:08e}, and {:09e} adds a single zero.
  const Case cases[] = {
      {__LINE__, render<"{:e}">(0), "0e0"},
      {__LINE__, render<"{:e}">(1), "1e0"},
      {__LINE__, render<"{:e}">(1234), "1.234e3"},
      {__LINE__, render<"{:e}">(1200), "1.2e3"},
      {__LINE__, render<"{:e}">(1000), "1e3"},
      {__LINE__, render<"{:E}">(-1234), "-1.234E3"},
      {__LINE__, render<"{:+e}">(5), "+5e0"},
      {__LINE__, render<"{:.1e}">(1250), "1.2e3"},
      {__LINE__, render<"{:.1e}">(1350), "1.4e3"},
      {__LINE__, render<"{:.1e}">(1251), "1.3e3"},
      {__LINE__, render<"{:.1e}">(999), "1.0e3"},
      {__LINE__, render<"{:.0e}">(15), "2e1"},
      {__LINE__, render<"{:.0e}">(25), "2e1"},
      {__LINE__, render<"{:.2e}">(5), "5.00e0"},
      {__LINE__, render<"{:.3e}">(1200), "1.200e3"},
      {__LINE__, render<"{:.5e}">(1200), "1.20000e3"},
      {__LINE__, render<"{:10.2e}">(5), "    5.00e0"},
      {__LINE__, render<"{:010.2e}">(-5), "-0005.00e0"},
      {__LINE__, render<"{:<10e}">(1234), "1.234e3   "},
      {__LINE__, render<"{:08e}">(-1234), "-1.234e3"},
      {__LINE__, render<"{:09e}">(-1234), "-01.234e3"},
      {__LINE__, render<"{:e}">(std::numeric_limits<std::uint64_t>::max()), "1.8446744073709551615e19"},
      {__LINE__, render<"{:e}">(~u128{0}), "3.40282366920938463463374607431768211455e38"},
      {__LINE__, render<"{:.2e}">(~u128{0}), "3.40e38"},
      {__LINE__, render<"{:e}">(std::numeric_limits<std::int64_t>::min()), "-9.223372036854775808e18"},
  };
  check_texts(cases);
}

TEST(Integers, Pointers) {
  int x = 0;
  // An address built from an integer makes the expected text fixed. The pointer is only printed,
  // so nothing has to live there.
  const void* p = reinterpret_cast<const void*>(std::uintptr_t{0x1234abcd});
  // The # form pads with zeros to the full pointer width, here 0x and 16 digits, so these rows
  // expect 64-bit pointers. An explicit width replaces that default: {:#20p} gives 0x and 18
  // digits.
  const Case cases[] = {
      {__LINE__, render<"{:p}">(p), "0x1234abcd"},
      {__LINE__, render<"{:#p}">(p), "0x000000001234abcd"},
      {__LINE__, render<"{:#20p}">(p), "0x00000000001234abcd"},
      {__LINE__, render<"{:>12p}">(p), "  0x1234abcd"},
      {__LINE__, render<"{:?}">(p), "0x1234abcd"},
  };
  check_texts(cases);
  // The address of a real object changes between runs, so only the prefix can be compared.
  EXPECT_EQ(render<"{:p}">(&x).substr(0, 2), "0x");
}

}  // namespace

namespace {

TEST(Integers, DigitCountAtEveryPowerOfTen) {
  using vorx::core::num::imp::fmt::count_digits;
  // Zero needs a check of its own, since it still takes one digit and the loop below starts at 1.
  EXPECT_EQ(count_digits(0), 1u);
  vorx::u64 p = 1;
  // At the top of each pass p is 10^(d-1), the smallest number with d digits, and p - 1 is the
  // largest with one digit fewer: for d = 3, 100 and 99.
  for (unsigned d = 1; d <= 20; ++d) {
    SCOPED_TRACE(d);
    EXPECT_EQ(count_digits(p), d);
    // For d = 1, p - 1 is 0, which has one digit and not d - 1 = 0.
    if (d > 1) {
      EXPECT_EQ(count_digits(p - 1), d - 1);
    }
    // 10^19 is the largest power of ten that fits in 64 bits, so the last pass must not multiply
    // again.
    if (d < 20) p *= 10;
  }
  EXPECT_EQ(count_digits(~vorx::u64{0}), 20u);
}

// The digit writer, backwards from an end and forwards from a start, against
// snprintf: every value below 10^6, both sides of every power of ten and of
// two, and random values of every length.
TEST(Integers, DigitWriterMatchesReference) {
  // A failed ASSERT_EQ returns from this lambda only, so the loops below carry on with their next
  // value.
  const auto check_one = [](vorx::u64 n) {
    char want[32];
    std::snprintf(want, sizeof want, "%llu", static_cast<unsigned long long>(n));
    // Guard bytes on both sides of the room for the longest number.
    char buf[4 + vorx::core::num::imp::fmt::MAX_U64_DIGITS + 4];
    std::memset(buf, '#', sizeof buf);
    char* const end = buf + sizeof buf - 4;
    // Digits are laid down so that the last one ends just before end, and the returned pointer
    // marks the first: 123 occupies end - 3 to end.
    char* const start = vorx::core::num::imp::fmt::decimal_u64(n, end);
    ASSERT_EQ(std::string(start, end), want) << n;
    // Joins the untouched bytes before start with the four after end. A stray write on either side
    // replaces a '#' and breaks the match.
    ASSERT_EQ(std::string(buf, start) + std::string(end, buf + sizeof buf),
              std::string(static_cast<size_t>(start - buf) + 4, '#'))
        << "wrote outside the digits for " << n;
    // Forwards from a start: the count, and nothing after the digits.
    std::memset(buf, '#', sizeof buf);
    // The forward writer returns a count and adds no terminator, so the text is rebuilt from buf +
    // 4 and len.
    const unsigned len = vorx::core::num::imp::fmt::write_decimal(n, buf + 4);
    ASSERT_EQ(len, std::strlen(want)) << n;
    ASSERT_EQ(std::string(buf + 4, len), want) << n;
    ASSERT_EQ(std::string(buf, 4) + std::string(buf + 4 + len, buf + sizeof buf),
              std::string(sizeof buf - len, '#'))
        << "wrote outside the digits for " << n;
  };
  for (vorx::u64 n = 0; n < 1000000; ++n) check_one(n);
  for (vorx::u64 p = 10; p <= 10000000000000000000ull; p *= 10) {
    // Covers p - 3 to p + 2, for example 7 to 12 around 10.
    for (vorx::u64 d = 0; d < 3; ++d) {
      check_one(p - 1 - d);
      check_one(p + d);
    }
    // Leaves before p *= 10 can wrap. The loop condition alone would not stop it, because 10^20
    // modulo 2^64 is still below 10^19.
    if (p > ~vorx::u64{0} / 10) break;
  }
  // Stops at 63 because shifting a 64-bit value by 64 is undefined; the all-ones value is checked
  // separately below.
  for (unsigned b = 1; b < 64; ++b) {
    check_one((vorx::u64{1} << b) - 1);
    check_one(vorx::u64{1} << b);
  }
  check_one(~vorx::u64{0});
  // The fixed seed gives the same values on every run, so a failure can be repeated.
  std::mt19937_64 rng(11);
  // Unshifted 64-bit values nearly all have 18 to 20 digits; the random shift of 0 to 63 brings in
  // the short lengths too.
  for (int i = 0; i < 2000000; ++i) check_one(rng() >> (rng() % 64));
}

}  // namespace
