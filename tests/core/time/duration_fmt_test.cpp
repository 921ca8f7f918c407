/*
 * Formats durations with the debug specifier and compares the text exactly, covering the choice of
 * unit, rounding, precision and padding. The format string is a template argument, so tests that
 * use one specifier for a whole table pass a small rendering function to a shared checker. Tests
 * whose specifier changes from row to row format inside the table instead and compare afterwards.
 * Every row records its own source line, which is added to the failure message because the
 * comparison itself sits in a loop.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "vorx/core/time/duration.hpp"
#include "vorx/fmt.hpp"

namespace {

using vorx::u64;
using vorx::core::time::Duration;

constexpr u64 U64_MAX = ~u64{0};

struct Case {
  int line;
  Duration d;
  std::string_view want;
};

// Takes the half-open range [begin, end). The renderer is a plain function pointer, so a lambda
// passed here must not capture anything.
void check(const Case* begin, const Case* end, vorx::String (*render)(const Duration&)) {
  for (const Case* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->line);
    // The rendered string is a temporary that lives until the comparison is done. The view of it
    // must not be kept longer.
    EXPECT_EQ(std::string_view(render(c->d)), c->want);
  }
}

TEST(DurationDebug, PicksTheUnitAndDropsTrailingZeros) {
  // The unit is the largest one in which the value is at least 1, so 999,999 ns stays in
  // microseconds and one more nanosecond makes it 1ms. The fraction is then cut after its last
  // non-zero digit: 10 ns past 100 s is .000000010, shown as .00000001.
  const Case cases[] = {
      {__LINE__, Duration::ZERO, "0ns"},
      {__LINE__, Duration::from_nanos(1), "1ns"},
      {__LINE__, Duration::from_nanos(999), "999ns"},
      {__LINE__, Duration::from_nanos(1'000), "1\u00b5s"},
      {__LINE__, Duration::from_nanos(1'500), "1.5\u00b5s"},
      {__LINE__, Duration::from_nanos(1'001), "1.001\u00b5s"},
      {__LINE__, Duration::from_nanos(999'999), "999.999\u00b5s"},
      {__LINE__, Duration::from_nanos(1'000'000), "1ms"},
      {__LINE__, Duration::from_nanos(1'500'000), "1.5ms"},
      {__LINE__, Duration::from_nanos(59'999'999), "59.999999ms"},
      {__LINE__, Duration::from_nanos(999'999'999), "999.999999ms"},
      {__LINE__, Duration(1, 500'000'000), "1.5s"},
      {__LINE__, Duration(1, 0), "1s"},
      {__LINE__, Duration(1, 123), "1.000000123s"},
      {__LINE__, Duration(100, 10), "100.00000001s"},
      {__LINE__, Duration::MAX, "18446744073709551615.999999999s"},
  };
  check(std::begin(cases), std::end(cases), [](const Duration& d) { return vorx::format<"{:?}">(d); });
}

TEST(DurationDebug, PrecisionOneRoundsHalfToEven) {
  // Only an exact half looks at the digit before it. 1.25 s is a tie and stays at the even 2,
  // while one nanosecond more rounds up to 1.3.
  const Case cases[] = {
      {__LINE__, Duration(1, 550'000'000), "1.6s"},
      {__LINE__, Duration(1, 450'000'000), "1.4s"},  // tie, 4 is even
      {__LINE__, Duration(1, 250'000'000), "1.2s"},  // tie, 2 is even
      {__LINE__, Duration(1, 350'000'000), "1.4s"},  // tie, 3 is odd
      {__LINE__, Duration(1, 250'000'001), "1.3s"},  // just above the tie
      {__LINE__, Duration(1, 949'999'999), "1.9s"},
      {__LINE__, Duration(1, 950'000'000), "2.0s"},  // tie, 9 odd: carries into the seconds
      {__LINE__, Duration(1, 0), "1.0s"},
      {__LINE__, Duration::from_nanos(1'050), "1.0\u00b5s"},  // tie, 0 even
      {__LINE__, Duration::from_nanos(1'150), "1.2\u00b5s"},  // tie, 1 odd
      {__LINE__, Duration::from_nanos(7), "7.0ns"},  // nanoseconds have no fraction, only zeros
  };
  check(std::begin(cases), std::end(cases), [](const Duration& d) { return vorx::format<"{:.1?}">(d); });
}

TEST(DurationDebug, PrecisionZeroLooksAtTheIntegerPart) {
  // The unit is chosen before rounding, so 999.999999 ms becomes 1000ms and not 1s. Rounding
  // Duration::MAX up gives 2^64, one more than a u64 can hold, so the carry out of the seconds has
  // to be printed as well.
  const Case cases[] = {
      {__LINE__, Duration::from_nanos(999'999'999), "1000ms"},
      {__LINE__, Duration(2, 500'000'000), "2s"},  // tie, 2 even
      {__LINE__, Duration(3, 500'000'000), "4s"},  // tie, 3 odd
      {__LINE__, Duration(3, 499'999'999), "3s"},
      {__LINE__, Duration::from_nanos(1'500), "2\u00b5s"},
      {__LINE__, Duration::from_nanos(2'500), "2\u00b5s"},
      {__LINE__, Duration::MAX, "18446744073709551616s"},
      {__LINE__, Duration(U64_MAX, 500'000'000), "18446744073709551616s"},  // tie, odd
      {__LINE__, Duration(U64_MAX - 1, 500'000'000), "18446744073709551614s"},  // tie, even
  };
  check(std::begin(cases), std::end(cases), [](const Duration& d) { return vorx::format<"{:.0?}">(d); });
}

TEST(DurationDebug, LongPrecisionsPadWithZeros) {
  struct Precise {
    int line;
    vorx::String got;
    std::string_view want;
  };
  // Digits past the unit's own resolution are filled with zeros. Rounding can carry through the
  // whole number: 999.995 ms at two digits is a tie after an odd 9, so it becomes 1000.00ms. The
  // row with a nested pair of braces takes its precision, 5, from the next argument.
  const Precise cases[] = {
      {__LINE__, vorx::format<"{:.3?}">(Duration(1, 0)), "1.000s"},
      {__LINE__, vorx::format<"{:.12?}">(Duration(1, 500'000'000)), "1.500000000000s"},
      {__LINE__, vorx::format<"{:.9?}">(Duration(1, 123)), "1.000000123s"},
      {__LINE__, vorx::format<"{:.8?}">(Duration(1, 125)), "1.00000012s"},   // tie, 2 even
      {__LINE__, vorx::format<"{:.8?}">(Duration(1, 135)), "1.00000014s"},   // tie, 3 odd
      {__LINE__, vorx::format<"{:.2?}">(Duration(0, 999'995'000)), "1000.00ms"},
      {__LINE__, vorx::format<"{:.2?}">(Duration(9, 999'000'000)), "10.00s"},
      {__LINE__, vorx::format<"{:.3?}">(Duration::from_nanos(5)), "5.000ns"},
      {__LINE__, vorx::format<"{:.{}?}">(Duration(1, 0), 5), "1.00000s"},
      {__LINE__, vorx::format<"{:.1?}">(Duration::MAX), "18446744073709551616.0s"},
  };
  for (const Precise& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(std::string_view(c.got), c.want);
  }
}

TEST(DurationDebug, SignWidthAndAlignment) {
  struct Padded {
    int line;
    vorx::String got;
    std::string_view want;
  };
  // Width counts characters, sign and unit included, and text is left-aligned by default. When
  // centring leaves an odd number of fill characters, the extra one goes to the right: 1.5s in
  // width 9 gets two spaces before and three after. The value 1.5µs is five characters but six
  // bytes, so width 8 adds three stars.
  const Padded cases[] = {
      {__LINE__, vorx::format<"{:+?}">(Duration(1, 0)), "+1s"},
      {__LINE__, vorx::format<"{:+?}">(Duration::ZERO), "+0ns"},
      {__LINE__, vorx::format<"{:10?}">(Duration(1, 500'000'000)), "1.5s      "},
      {__LINE__, vorx::format<"{:>10?}">(Duration(1, 500'000'000)), "      1.5s"},
      {__LINE__, vorx::format<"{:^10?}">(Duration(1, 500'000'000)), "   1.5s   "},
      {__LINE__, vorx::format<"{:^9?}">(Duration(1, 500'000'000)), "  1.5s   "},
      {__LINE__, vorx::format<"{:*<8?}">(Duration::from_nanos(1'500)), "1.5\u00b5s***"},  // µ is one character
      {__LINE__, vorx::format<"{:>+8.2?}">(Duration(1, 0)), "  +1.00s"},
      {__LINE__, vorx::format<"{:3?}">(Duration(1, 500'000'000)), "1.5s"},  // wider than asked
      {__LINE__, vorx::format<"{:>22.0?}">(Duration::MAX), " 18446744073709551616s"},  // counted as 20 digits
      {__LINE__, vorx::format<"{:>8.4?}">(Duration(1, 0)), " 1.0000s"},
  };
  for (const Padded& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(std::string_view(c.got), c.want);
  }
}

}  // namespace
