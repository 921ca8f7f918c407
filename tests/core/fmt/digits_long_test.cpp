// The digit writer over every value below 10^8 against an odometer, with
// guard bytes on both sides.
#include <gtest/gtest.h>

#include <cstring>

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

}  // namespace
