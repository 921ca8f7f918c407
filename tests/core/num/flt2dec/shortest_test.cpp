// Shortest digits: the same digits as std::to_chars' shortest form (which
// reads back and is as short as can be) on random bit patterns of f64 and
// f32, and every f16 against a search of all shorter decimals.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "tests/core/fmt/sink.hpp"
#include "tests/core/num/flt2dec/float_inputs.hpp"
#include "vorx/core/num/flt2dec/decoder.hpp"
#include "vorx/core/num/flt2dec/flt2dec.hpp"
#include "vorx/fmt.hpp"

namespace {

namespace f2d = vorx::core::num::imp::flt2dec;

using Sci = vorx::testing::SciDigits;

template <class T>
Sci ours(T v) {
  const auto d = f2d::decode(v);
  char buf[f2d::MAX_SIG_DIGITS];
  const f2d::Digits digits = f2d::format_shortest(d.full.finite, buf);
  return Sci{std::string(buf, digits.len), digits.exp};
}

template <class T>
void expect_like_to_chars(T v, long& failures) {
  if (v == 0) return;
  const Sci want = vorx::testing::to_chars_shortest(v);
  const Sci got = ours(v);
  if (got.digits == want.digits && got.k == want.k) return;
  if (!vorx::testing::upper_of_a_tie(std::fabs(static_cast<long double>(v)), got, want) && ++failures <= 10) {
    ADD_FAILURE() << "value " << v << ": digits " << got.digits << " k " << got.k << ", to_chars " << want.digits
                  << " k " << want.k;
  }
}

TEST(Shortest, F64MatchesToCharsOnRandomBits) {
  std::mt19937_64 rng(20261221);
  long failures = 0;
  const long n = 16'000'000 / vorx::testing::SANITIZER_DIVISOR;
  for (long i = 0; i < n; ++i) {
    const double v = vorx::testing::random_finite_f64(rng);
    if (v == 0) continue;
    expect_like_to_chars(v, failures);
  }
  EXPECT_EQ(failures, 0);
}

TEST(Shortest, F32MatchesToCharsOnRandomBits) {
  std::mt19937_64 rng(7);
  long failures = 0;
  const long n = 8'000'000 / vorx::testing::SANITIZER_DIVISOR;
  for (long i = 0; i < n; ++i) {
    const float v = vorx::testing::random_finite_f32(rng);
    if (v == 0) continue;
    expect_like_to_chars(v, failures);
  }
  EXPECT_EQ(failures, 0);
}

// Values where the interval is lopsided, tiny or at the ends of the range.
TEST(Shortest, EdgesOfTheRange) {
  long failures = 0;
  for (int e = -1074; e <= 1023; ++e) {
    const double p = std::ldexp(1.0, e);
    expect_like_to_chars(p, failures);
    expect_like_to_chars(std::nextafter(p, 0.0), failures);
    expect_like_to_chars(std::nextafter(p, 2 * p), failures);
  }
  for (int e = -149; e <= 127; ++e) {
    const float p = std::ldexp(1.0f, e);
    expect_like_to_chars(p, failures);
    expect_like_to_chars(std::nextafter(p, 0.0f), failures);
  }
  for (double v : {5e-324, 1e-323, 2.2250738585072014e-308, 2.225073858507201e-308, 1.7976931348623157e308,
                   9007199254740993.0, 1e23, 8.41e21, 5e-310, 1.0, 0.1, 0.3}) {
    expect_like_to_chars(v, failures);
  }
  EXPECT_EQ(failures, 0);
}

#ifdef __FLT16_MAX__
// Reads a decimal back as f16: correct rounding to double first, which for
// decimals of at most five digits never lands exactly on an f16 midpoint
// unless the decimal is one.
_Float16 read_f16(const std::string& s) { return static_cast<_Float16>(std::strtod(s.c_str(), nullptr)); }

Sci ours_f16(unsigned bits) {
  const auto d = f2d::decode(f2d::F16, bits);
  char buf[f2d::MAX_SIG_DIGITS];
  const f2d::Digits digits = f2d::format_shortest(d.full.finite, buf);
  return Sci{std::string(buf, digits.len), digits.exp};
}

// Significant digits of a positive integer.
int significant_digits(long long m) {
  while (m % 10 == 0) m /= 10;
  return static_cast<int>(std::to_string(m).size());
}

TEST(Shortest, EveryF16AgainstAllShorterDecimals) {
  long failures = 0;
  for (unsigned bits = 1; bits < 0x7C00; ++bits) {
    const _Float16 v = std::bit_cast<_Float16>(static_cast<vorx::u16>(bits));
    const double x = static_cast<double>(v);
    const Sci got = ours_f16(bits);
    const std::string text = got.digits + "e" + std::to_string(got.k - static_cast<int>(got.digits.size()));
    bool ok = read_f16(text) == v;
    // No decimal with fewer digits reads back, and none as short is nearer.
    const int n = static_cast<int>(got.digits.size());
    const int exp10 = static_cast<int>(std::floor(std::log10(x)));
    for (int len = 1; len <= n && ok; ++len) {
      for (int shift = -1; shift <= 1; ++shift) {
        const int e = exp10 + shift;
        const double unit = std::pow(10.0, e - len + 1);
        const long long lo = static_cast<long long>(std::floor(x / unit));
        for (long long m = lo - 1; m <= lo + 2; ++m) {
          if (m <= 0) continue;
          const std::string c = std::to_string(m) + "e" + std::to_string(e - len + 1);
          const int sd = significant_digits(m);
          if (sd > n || read_f16(c) != v) continue;
          if (sd < n) ok = false;
          const long double dc = std::strtold(c.c_str(), nullptr);
          const long double dg = std::strtold(text.c_str(), nullptr);
          // Nearer by more than rounding, or as near (a tie) and above ours.
          const long double a = std::fabs(dc - x), b = std::fabs(dg - x);
          if (sd == n && (a < b * (1 - 1e-12L) || (a <= b * (1 + 1e-12L) && dc > dg))) ok = false;
        }
      }
    }
    if (!ok && ++failures <= 10) ADD_FAILURE() << "f16 bits " << std::hex << bits << ": " << text;
  }
  EXPECT_EQ(failures, 0);
}
#endif

// The same digits through the whole formatting path, read back.
TEST(Shortest, FormattedOutputReadsBack) {
  std::mt19937_64 rng(99);
  for (int i = 0; i < 20000; ++i) {
    const double v = vorx::testing::random_finite_f64(rng);
    const std::string display = vorx::testing::render<"{}">(v);
    const std::string exp = vorx::testing::render<"{:e}">(v);
    const std::string debug = vorx::testing::render<"{:?}">(v);
    ASSERT_EQ(std::strtod(display.c_str(), nullptr), v) << display;
    ASSERT_EQ(std::strtod(exp.c_str(), nullptr), v) << exp;
    ASSERT_EQ(std::strtod(debug.c_str(), nullptr), v) << debug;
  }
}

}  // namespace
