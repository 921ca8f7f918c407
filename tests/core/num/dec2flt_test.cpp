// Reading floats: the grammar and special words, the edge cases of each
// method, and bit-exact agreement with the C library's correctly rounded
// strtod and strtof on random texts of every length and exponent.
#include <fenv.h>
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "vorx/core/num/dec2flt/dec2flt.hpp"
#include "vorx/fmt.hpp"

namespace {

using vorx::u16;
using vorx::u32;
using vorx::u64;

template <class F>
auto bits(F v) {
  if constexpr (sizeof(F) == 8) return std::bit_cast<u64>(v);
  else if constexpr (sizeof(F) == 4) return std::bit_cast<u32>(v);
  else return std::bit_cast<u16>(v);
}

template <class F>
F parse_ok(const std::string& s) {
  auto r = vorx::parse<F>(vorx::core::Str(s.data(), s.size()));
  EXPECT_TRUE(r.is_ok()) << '"' << s << '"';
  return r.is_ok() ? *r : F(0);
}

TEST(Dec2flt, GrammarAndSpecialWords) {
  struct Ok {
    const char* text;
    double want;
  };
  const Ok ok[] = {{"1", 1.0},      {"1.", 1.0},         {".5", 0.5},       {"+1e5", 1e5},     {"1E-5", 1e-5},
                   {"0", 0.0},      {"000.000e0", 0.0},  {"1e400", INFINITY}, {"1e-400", 0.0}, {"12.5E+2", 1250},
                   {"1e99999999999", INFINITY},          {"0e99999999999", 0.0},
                   {"inf", INFINITY}, {"-Infinity", -INFINITY}, {"INF", INFINITY}, {"+inFINity", INFINITY}};
  for (const Ok& c : ok) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(bits(parse_ok<double>(c.text)), bits(c.want));
  }
  EXPECT_TRUE(std::signbit(parse_ok<double>("-0")));
  EXPECT_TRUE(std::signbit(parse_ok<double>("-1e-400")));
  EXPECT_TRUE(std::isnan(parse_ok<double>("NaN")));
  EXPECT_TRUE(std::isnan(parse_ok<float>("nAn")));
  EXPECT_EQ(bits(parse_ok<_Float16>("inf")), u16(0x7c00));
  EXPECT_EQ(bits(parse_ok<_Float16>("-INFINITY")), u16(0xfc00));
  EXPECT_EQ(bits(parse_ok<_Float16>("nan")) & 0x7fff, u16(0x7e00));
  EXPECT_TRUE(std::signbit(parse_ok<double>("-nan")));

  for (const char* bad : {"+", "-", ".", "e5", "1e", "1e+", " 1", "1 ", "1_0", "0x10", "infinit", "infinityy",
                          "nana", "--1", "+-1", "1.2.3", "1e5.5", "..1", "1e--5", "in", "\xff"}) {
    SCOPED_TRACE(bad);
    auto r = vorx::parse<double>(bad);
    ASSERT_TRUE(r.is_err());
    EXPECT_EQ(std::string_view(vorx::format<"{}">(r.error())), "invalid float literal");
  }
  auto empty = vorx::parse<float>("");
  ASSERT_TRUE(empty.is_err());
  EXPECT_EQ(std::string_view(vorx::format<"{}">(empty.error())), "cannot parse float from empty string");
  EXPECT_EQ(std::string_view(vorx::format<"{:>24}|">(empty.error())), "cannot parse float from empty string|");
  EXPECT_EQ(std::string_view(vorx::format<"{:>24}|">(vorx::parse<float>("x").error())), "   invalid float literal|");
  EXPECT_EQ(std::string_view(vorx::format<"{:?}">(empty.error())), "ParseFloatError { kind: Empty }");
}

TEST(Dec2flt, HardCases) {
  // The boundary between the subnormal and the normal range.
  EXPECT_EQ(bits(parse_ok<double>("2.2250738585072011e-308")), 0x000fffffffffffffu);
  EXPECT_EQ(bits(parse_ok<double>("2.2250738585072012e-308")), 0x0010000000000000u);
  EXPECT_EQ(bits(parse_ok<double>("4.9406564584124654e-324")), 1u);
  EXPECT_EQ(bits(parse_ok<double>("2.4703282292062328e-324")), 1u);  // just above half the smallest
  EXPECT_EQ(bits(parse_ok<double>("2.4703282292062327e-324")), 0u);
  EXPECT_EQ(bits(parse_ok<double>("1.7976931348623157e308")), 0x7fefffffffffffffu);
  EXPECT_EQ(bits(parse_ok<double>("1.7976931348623159e308")), 0x7ff0000000000000u);
  // Ties in the fast path's neighbourhood round to even.
  EXPECT_EQ(parse_ok<double>("9007199254740993"), 9007199254740992.0);
  EXPECT_EQ(parse_ok<double>("9007199254740995"), 9007199254740996.0);
  EXPECT_EQ(parse_ok<float>("16777217"), 16777216.0f);
  // The disguised fast path: 1e25 as 10 * 10^24.
  EXPECT_EQ(parse_ok<double>("1e25"), 1e25);
  EXPECT_EQ(parse_ok<double>("12345678901e26"), 12345678901e26);
  // "0.1" for every width.
  EXPECT_EQ(bits(parse_ok<double>("0.1")), bits(0.1));
  EXPECT_EQ(bits(parse_ok<float>("0.1")), bits(0.1f));
  EXPECT_EQ(bits(parse_ok<_Float16>("0.1")), u16(0x2e66));
  EXPECT_EQ(bits(parse_ok<_Float16>("65504")), u16(0x7bff));
  EXPECT_EQ(bits(parse_ok<_Float16>("65520")), u16(0x7c00));  // half-way to the next binade rounds up
  EXPECT_EQ(bits(parse_ok<_Float16>("65519.99")), u16(0x7bff));
  EXPECT_EQ(bits(parse_ok<_Float16>("5.96e-8")), u16(0x0001));
  EXPECT_EQ(bits(parse_ok<_Float16>("2.98e-8")), u16(0x0000));
}

// The exact decimal text of k * 2^-1075 (a half-way point between two
// subnormal doubles when k is odd): k * 5^1075, with 1075 digits after the
// point.
std::string exact_subnormal_midpoint(u64 k) {
  std::vector<int> digits = {0};  // little-endian decimal
  u64 carry = k;
  for (size_t i = 0; carry != 0; ++i) {
    if (i == digits.size()) digits.push_back(0);
    digits[i] = int(carry % 10);
    carry /= 10;
  }
  for (int n = 0; n < 1075; ++n) {
    int c = 0;
    for (int& d : digits) {
      const int v = d * 5 + c;
      d = v % 10;
      c = v / 10;
    }
    while (c != 0) {
      digits.push_back(c % 10);
      c /= 10;
    }
  }
  while (digits.size() < 1076) digits.push_back(0);
  std::string s = "0.";
  for (size_t i = 1075; i-- > 0;) s += char('0' + digits[i]);
  return s;
}

TEST(Dec2flt, DigitsPastTheKeptOnesBreakTies) {
  // 3 * 2^-1075 lies half-way between the subnormals 1 and 2 (in units of
  // 2^-1074): even is 2. Written out it has over 750 significant digits.
  const std::string tie = exact_subnormal_midpoint(3);
  EXPECT_EQ(bits(parse_ok<double>(tie)), 2u);
  // 5 * 2^-1075: between 2 and 3; even is 2.
  const std::string low_tie = exact_subnormal_midpoint(5);
  EXPECT_EQ(bits(parse_ok<double>(low_tie)), 2u);
  // A non-zero digit far past the 768 kept ones lifts it above the tie.
  EXPECT_EQ(bits(parse_ok<double>(low_tie + std::string(200, '0') + "1")), 3u);
  EXPECT_EQ(bits(parse_ok<double>(low_tie + std::string(200, '0'))), 2u);
  // And the same with an exponent that moves the point back.
  EXPECT_EQ(bits(parse_ok<double>("0" + low_tie.substr(1) + "0000001e0")), 3u);
}

// The exact decimal text of odd * 2^exp2.
std::string exact_decimal(u64 odd, int exp2) {
  std::vector<int> digits;  // little-endian
  for (u64 v = odd; v != 0; v /= 10) digits.push_back(int(v % 10));
  const int factor = exp2 >= 0 ? 2 : 5;
  for (int n = 0; n < (exp2 >= 0 ? exp2 : -exp2); ++n) {
    int c = 0;
    for (int& d : digits) {
      const int v = d * factor + c;
      d = v % 10;
      c = v / 10;
    }
    for (; c != 0; c /= 10) digits.push_back(c % 10);
  }
  const size_t frac = exp2 >= 0 ? 0 : size_t(-exp2);
  while (digits.size() <= frac) digits.push_back(0);
  std::string s;
  for (size_t i = digits.size(); i-- > 0;) {
    s += char('0' + digits[i]);
    if (i == frac && frac != 0) s += '.';
  }
  return s;
}

TEST(Dec2flt, HalfWayPointsBetweenNeighbouringDoubles) {
  std::mt19937_64 rng(13);
  for (int i = 0; i < 600; ++i) {
    // Mostly moderate exponents (cheap to write out), some at the extremes.
    const int biased = i % 10 == 0 ? int(rng() % 2046) + 1 : 1023 - 60 + int(rng() % 120);
    const u64 fraction = rng() & ((u64{1} << 52) - 1);
    const double lo = std::bit_cast<double>(u64(biased) << 52 | fraction);
    const double hi = std::nextafter(lo, INFINITY);
    if (!std::isfinite(hi)) continue;
    // lo = m * 2^(e) with m the 53-bit significand; the midpoint is
    // (2m + 1) * 2^(e - 1).
    const u64 m = (u64{1} << 52) | fraction;
    const int e = biased - 1075;
    const std::string mid = exact_decimal(2 * m + 1, e - 1);
    const double even = (m & 1) == 0 ? lo : hi;
    SCOPED_TRACE(mid.substr(0, 40));
    ASSERT_EQ(bits(parse_ok<double>(mid)), bits(even));
    const bool fractional = mid.find('.') != std::string::npos;
    ASSERT_EQ(bits(parse_ok<double>(mid + (fractional ? "" : ".") + "000000000000000000001")), bits(hi));
    if (fractional) {
      // Just below: the last digit (always a 5) less one, then nines.
      std::string below = mid;
      below.back() = '4';
      ASSERT_EQ(bits(parse_ok<double>(below + "99999999999999999999")), bits(lo));
    }
  }
}

// strtod under a rounding mode (glibc honours it).
double strtod_rounded(const std::string& s, int mode) {
  const int saved = fegetround();
  fesetround(mode);
  const double d = std::strtod(s.c_str(), nullptr);
  fesetround(saved);
  return d;
}

// The correctly rounded f16 of a decimal text. Every f16 half-way point is
// a double, so rounding the correctly rounded double is right unless it
// landed exactly on one; then the directed roundings tell which side of it
// the text lies.
_Float16 reference_f16(const std::string& s) {
  const double d = std::strtod(s.c_str(), nullptr);
  const _Float16 h = _Float16(d);
  if (!std::isfinite(d)) return h;
  // The neighbours by bit pattern (h is finite and, here, of either sign).
  const u16 hb = bits(h);
  const _Float16 away = std::bit_cast<_Float16>(u16(hb + 1));
  const _Float16 toward = std::bit_cast<_Float16>(u16((hb & 0x7fff) == 0 ? (hb ^ 0x8000) + 1 : hb - 1));
  const _Float16 below = toward, above = away;
  for (const _Float16 n : {below, above}) {
    const double mid = (double(h) + double(n)) / 2;
    if (!std::isfinite(double(n)) || d != mid) continue;
    const double lo = strtod_rounded(s, FE_DOWNWARD), hi = strtod_rounded(s, FE_UPWARD);
    if (lo == hi) return h;  // exactly the tie: the cast rounded it to even
    return (hi > mid) == (n > h) ? n : h;
  }
  return h;
}

// Random decimal texts: 1 to 800 digits, a point anywhere, exponents over
// the whole range and beyond.
std::string random_decimal(std::mt19937_64& rng) {
  const int n = rng() % 4 == 0 ? 1 + int(rng() % 800) : 1 + int(rng() % 25);
  std::string s;
  if (rng() % 2) s += '-';
  const int point = int(rng() % (n + 1));
  for (int i = 0; i < n; ++i) {
    if (i == point) s += '.';
    s += char('0' + rng() % 10);
  }
  if (rng() % 4 != 0) {
    s += 'e';
    const int span = rng() % 8 == 0 ? 700 : 340;
    s += std::to_string(int(rng() % (2 * span + 1)) - span - (point - n));
  }
  return s;
}

TEST(Dec2flt, AgreesWithStrtodOnRandomTexts) {
  std::mt19937_64 rng(10);
  for (int i = 0; i < 300000; ++i) {
    const std::string s = random_decimal(rng);
    ASSERT_EQ(bits(parse_ok<double>(s)), bits(std::strtod(s.c_str(), nullptr))) << s;
    ASSERT_EQ(bits(parse_ok<float>(s)), bits(std::strtof(s.c_str(), nullptr))) << s;
  }
}

TEST(Dec2flt, Float16AgreesWithACorrectlyRoundedReference) {
  std::mt19937_64 rng(11);
  for (int i = 0; i < 100000; ++i) {
    std::string s = random_decimal(rng);
    if (i % 2) s = std::to_string(double(rng() % 70000)) + (i % 4 == 1 ? "e-" : "e") + std::to_string(rng() % 9);
    ASSERT_EQ(bits(parse_ok<_Float16>(s)), bits(reference_f16(s))) << s;
  }
  // Every f16 value, and every half-way point between neighbours.
  for (u32 b = 0; b < 0x7c00; ++b) {
    const _Float16 h = std::bit_cast<_Float16>(u16(b));
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, double(h), std::chars_format::scientific, 20).ptr;
    const std::string exact(buf, end);
    ASSERT_EQ(bits(parse_ok<_Float16>(exact)), u16(b)) << exact;
    // Past the largest finite value the next step would be 2^16.
    const double next = b == 0x7bff ? 65536.0 : double(std::bit_cast<_Float16>(u16(b + 1)));
    const double mid = (double(h) + next) / 2;
    const auto mend = std::to_chars(buf, buf + sizeof buf, mid, std::chars_format::scientific, 30).ptr;
    const std::string m(buf, mend);
    ASSERT_EQ(bits(parse_ok<_Float16>(m)), bits(reference_f16(m))) << m;
  }
}

TEST(Dec2flt, ShortestTextsOfRandomBitPatternsReadBack) {
  std::mt19937_64 rng(12);
  char buf[64];
  for (int i = 0; i < 1000000; ++i) {
    const double d = std::bit_cast<double>(rng());
    if (!std::isfinite(d)) continue;
    const auto end = std::to_chars(buf, buf + sizeof buf, d).ptr;
    ASSERT_EQ(bits(parse_ok<double>(std::string(buf, end))), bits(d)) << std::string(buf, end);
    const float f = std::bit_cast<float>(u32(rng()));
    if (!std::isfinite(f)) continue;
    const auto fend = std::to_chars(buf, buf + sizeof buf, f).ptr;
    ASSERT_EQ(bits(parse_ok<float>(std::string(buf, fend))), bits(f)) << std::string(buf, fend);
  }
}

}  // namespace
