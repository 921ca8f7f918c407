// The digit writer over every value below 10^8 against an odometer, and over
// long numbers against a division loop, with guard bytes on both sides.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "vorx/core/num/fmt/digits.hpp"

namespace {

namespace digits = vorx::core::num::imp::fmt;

TEST(DigitsLong, EveryValueBelowTenToTheEighth) {
  char odometer[8];
  std::memset(odometer, '0', sizeof odometer);
  for (vorx::u32 m = 0; m < 100000000u; ++m) {
    const unsigned len = digits::count_digits(m);
    char buf[1 + 8 + 1];
    std::memset(buf, '#', sizeof buf);
    const char* start = digits::decimal_u64(m, buf + 1 + len);
    ASSERT_EQ(start, buf + 1) << m;
    ASSERT_EQ(std::memcmp(start, odometer + 8 - len, len), 0) << m;
    ASSERT_EQ(buf[0], '#') << m;
    ASSERT_EQ(buf[1 + len], '#') << m;
    for (int i = 7; i >= 0 && ++odometer[i] > '9'; --i) odometer[i] = '0';
  }
}

// Numbers of 11 to 20 digits: random ones, and random leading digits before
// ten low digits that sit next to a power of ten (where a fraction a little
// off would carry into the digit above).
TEST(DigitsLong, LongNumbersAgainstDivision) {
  const auto check = [](vorx::u64 n) {
    char want[20];
    int k = 20;
    vorx::u64 m = n;
    do {
      want[--k] = static_cast<char>('0' + m % 10);
      m /= 10;
    } while (m != 0);
    const unsigned len = static_cast<unsigned>(20 - k);
    char buf[1 + 20 + 1];
    std::memset(buf, '#', sizeof buf);
    ASSERT_EQ(digits::write_decimal(n, buf + 1), len) << n;
    ASSERT_EQ(std::memcmp(buf + 1, want + k, len), 0) << n;
    ASSERT_EQ(buf[0], '#') << n;
    ASSERT_EQ(buf[1 + len], '#') << n;
  };
  std::mt19937_64 rng(5);
  for (int i = 0; i < 30000000; ++i) check(rng() >> (rng() % 30));
  const vorx::u64 ten10 = 10000000000ull;
  for (int i = 0; i < 200000; ++i) {
    const vorx::u64 high = 1 + rng() % (~vorx::u64{0} / ten10);
    for (vorx::u64 p = 1; p <= ten10; p *= 10) {
      for (vorx::u64 low : {p - 1, p, p + 1}) {
        if (low < ten10) check(high * ten10 + low);
      }
    }
    check(high * ten10 + ten10 - 1);
  }
}

}  // namespace
