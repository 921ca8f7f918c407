// Decoding: the value is mant * 2^exp exactly, and the interval ends are
// the midpoints to the neighbouring values (closer below at the bottom of
// a binade), for each format.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "tests/core/num/flt2dec/float_inputs.hpp"
#include "vorx/core/num/flt2dec/decoder.hpp"

namespace {

namespace f2d = vorx::core::num::imp::flt2dec;
using f2d::Category;

TEST(Decoder, Categories) {
  struct Row {
    int line;
    f2d::FloatFormat fmt;
    vorx::u64 bits;
    Category category;
    bool negative;
  };
  const Row rows[] = {
      {__LINE__, f2d::F64, 0, Category::Zero, false},
      {__LINE__, f2d::F64, 0x8000000000000000, Category::Zero, true},
      {__LINE__, f2d::F64, 0x7FF0000000000000, Category::Infinite, false},
      {__LINE__, f2d::F64, 0xFFF0000000000000, Category::Infinite, true},
      {__LINE__, f2d::F64, 0x7FF8000000000000, Category::Nan, false},
      {__LINE__, f2d::F64, 0xFFF0000000000001, Category::Nan, true},
      {__LINE__, f2d::F64, 1, Category::Finite, false},
      {__LINE__, f2d::F32, 0x7F800000, Category::Infinite, false},
      {__LINE__, f2d::F32, 0x7FC00000, Category::Nan, false},
      {__LINE__, f2d::F32, 0x80000000, Category::Zero, true},
      {__LINE__, f2d::F16, 0x7C00, Category::Infinite, false},
      {__LINE__, f2d::F16, 0xFC01, Category::Nan, true},
      {__LINE__, f2d::F16, 0x8001, Category::Finite, true},
      {__LINE__, f2d::F16, 0x3C00, Category::Finite, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    const f2d::DecodeResult d = f2d::decode(r.fmt, r.bits);
    EXPECT_EQ(d.full.category, r.category);
    EXPECT_EQ(d.negative, r.negative);
  }
}

TEST(Decoder, FieldsOfKnownValues) {
  struct Row {
    int line;
    f2d::FloatFormat fmt;
    vorx::u64 bits;
    f2d::Decoded want;
  };
  const Row rows[] = {
      // 1.0: the bottom of its binade.
      {__LINE__, f2d::F64, 0x3FF0000000000000, {vorx::u64{1} << 54, 1, 2, -54, true}},
      // 1.5: a stored fraction of 2^51, even.
      {__LINE__, f2d::F64, 0x3FF8000000000000, {(vorx::u64{3} << 51) << 1, 1, 1, -53, true}},
      // The smallest subnormal, odd.
      {__LINE__, f2d::F64, 1, {2, 1, 1, -1075, false}},
      // The largest finite value, odd.
      {__LINE__, f2d::F64, 0x7FEFFFFFFFFFFFFF, {((vorx::u64{1} << 53) - 1) << 1, 1, 1, 970, false}},
      {__LINE__, f2d::F32, 0x3F800000, {vorx::u64{1} << 25, 1, 2, -25, true}},
      {__LINE__, f2d::F32, 1, {2, 1, 1, -150, false}},
      {__LINE__, f2d::F16, 0x3C00, {vorx::u64{1} << 12, 1, 2, -12, true}},
      {__LINE__, f2d::F16, 0x0001, {2, 1, 1, -25, false}},
      {__LINE__, f2d::F16, 0x7BFF, {0x7FF << 1, 1, 1, 4, false}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    const f2d::DecodeResult d = f2d::decode(r.fmt, r.bits);
    ASSERT_EQ(d.full.category, Category::Finite);
    EXPECT_EQ(d.full.finite, r.want);
  }
}

// The decoded interval, in long double (exact for these), against the
// neighbours from nextafter.
TEST(Decoder, IntervalEndsAreMidpointsToTheNeighbours) {
  std::mt19937_64 rng(11);
  for (int i = 0; i < 200000; ++i) {
    double v = std::fabs(vorx::testing::random_finite_f64(rng));
    if (i % 100 == 0) v = std::ldexp(1.0, static_cast<int>(rng() % 2000) - 1000);  // binade bottoms
    if (v == 0 || v == std::numeric_limits<double>::max()) continue;
    const f2d::Decoded d = f2d::decode(v).full.finite;
    const long double scale = std::ldexp(1.0L, d.exp);
    ASSERT_EQ(static_cast<long double>(d.mant) * scale, static_cast<long double>(v));
    const long double up = (static_cast<long double>(v) + std::nextafter(v, HUGE_VAL)) / 2;
    ASSERT_EQ(static_cast<long double>(d.mant + d.plus) * scale, up) << std::hexfloat << v;
    const long double below = std::nextafter(v, 0.0);
    const long double down = (static_cast<long double>(v) + below) / 2;
    const bool bottom_of_smallest_normal_binade = v == std::numeric_limits<double>::min();
    if (!bottom_of_smallest_normal_binade) {
      ASSERT_EQ(static_cast<long double>(d.mant - d.minus) * scale, down) << std::hexfloat << v;
    }
    ASSERT_EQ(d.inclusive, (std::bit_cast<vorx::u64>(v) & 1) == 0);
  }
}

// The smallest normal value is at the bottom of a binade by its fields, so
// its lower end is taken at a quarter of the gap, as for every binade bottom
// (a narrower interval: the digits still read back).
TEST(Decoder, SmallestNormalUsesTheBinadeBottomForm) {
  const f2d::Decoded d = f2d::decode(std::numeric_limits<double>::min()).full.finite;
  EXPECT_EQ(d.minus, 1u);
  EXPECT_EQ(d.plus, 2u);
  EXPECT_EQ(d.mant, vorx::u64{1} << 54);
}

}  // namespace
