// Exact digits ("{:.N}", "{:.Ne}") against glibc's snprintf("%.*f") and
// "%.*e", which round the exact binary value correctly, ties to even: on
// random values and precisions up to 40, and on constructed ties and
// extremes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "tests/core/fmt/sink.hpp"
#include "tests/core/num/flt2dec/float_inputs.hpp"
#include "vorx/fmt.hpp"

namespace {

std::string c_fixed(double v, int precision) {
  std::string s(400 + static_cast<std::size_t>(precision), '\0');
  const int n = std::snprintf(s.data(), s.size(), "%.*f", precision, v);
  s.resize(static_cast<std::size_t>(n));
  return s;
}

// "%.*e" with the exponent written as ours is: no "+", no leading zeros.
std::string c_exp(double v, int precision) {
  std::string s(400 + static_cast<std::size_t>(precision), '\0');
  const int n = std::snprintf(s.data(), s.size(), "%.*e", precision, v);
  s.resize(static_cast<std::size_t>(n));
  const std::size_t e = s.find('e');
  std::string exp = s.substr(e + 1);
  std::string out = s.substr(0, e) + "e";
  if (exp[0] == '-') out += '-';
  std::size_t i = 1;
  while (i + 1 < exp.size() && exp[i] == '0') ++i;
  return out + exp.substr(i);
}

template <class T>
std::string ours_fixed(T v, int precision) {
  vorx::testing::CollectSink sink;
  EXPECT_TRUE(vorx::write<"{:.{}}">(sink, v, precision).is_ok());
  return sink.text;
}
template <class T>
std::string ours_exp(T v, int precision) {
  vorx::testing::CollectSink sink;
  EXPECT_TRUE(vorx::write<"{:.{}e}">(sink, v, precision).is_ok());
  return sink.text;
}

struct Mismatches {
  long count = 0;
  void check(const std::string& got, const std::string& want, const char* what, double v, int precision) {
    if (got != want && ++count <= 10)
      ADD_FAILURE() << what << " of " << std::hexfloat << v << " at precision " << precision << ": got " << got
                    << ", want " << want;
  }
};

TEST(Exact, RandomBitsAndPrecisions) {
  std::mt19937_64 rng(1234);
  Mismatches m;
  const long n = 400'000 / vorx::testing::SANITIZER_DIVISOR;
  for (long i = 0; i < n; ++i) {
    const double v = vorx::testing::random_finite_f64(rng);
    const int p = static_cast<int>(rng() % 41);
    m.check(ours_exp(v, p), c_exp(v, p), "exponent", v, p);
    m.check(ours_fixed(v, p), c_fixed(v, p), "fixed", v, p);
  }
  EXPECT_EQ(m.count, 0);
}

// Values of every decimal size near 1, where the fixed form has digits on
// both sides of the point and ties are common.
TEST(Exact, RandomModerateValues) {
  std::mt19937_64 rng(5678);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  Mismatches m;
  const long n = 400'000 / vorx::testing::SANITIZER_DIVISOR;
  for (long i = 0; i < n; ++i) {
    double v = mantissa(rng) * std::pow(10.0, static_cast<int>(rng() % 41) - 20);
    // A short binary fraction makes a tie likely at some precision.
    if (i % 3 == 0) v = std::ldexp(std::round(std::ldexp(v, 10)), -10);
    const int p = static_cast<int>(rng() % 41);
    m.check(ours_fixed(v, p), c_fixed(v, p), "fixed", v, p);
    m.check(ours_exp(v, p), c_exp(v, p), "exponent", v, p);
  }
  EXPECT_EQ(m.count, 0);
}

TEST(Exact, F32AndF16ValuesAreTheirDoubleValues) {
  std::mt19937_64 rng(42);
  Mismatches m;
  const long n = 200'000 / vorx::testing::SANITIZER_DIVISOR;
  for (long i = 0; i < n; ++i) {
    const float v = vorx::testing::random_finite_f32(rng);
    const int p = static_cast<int>(rng() % 41);
    m.check(ours_fixed(v, p), c_fixed(v, p), "f32 fixed", v, p);
    m.check(ours_exp(v, p), c_exp(v, p), "f32 exponent", v, p);
  }
#ifdef __FLT16_MAX__
  for (unsigned bits = 0; bits < 0x7C00; bits += 7) {
    const _Float16 v = std::bit_cast<_Float16>(static_cast<vorx::u16>(bits));
    const int p = static_cast<int>(bits % 41);
    m.check(ours_fixed(v, p), c_fixed(static_cast<double>(v), p), "f16 fixed", static_cast<double>(v), p);
    m.check(ours_exp(v, p), c_exp(static_cast<double>(v), p), "f16 exponent", static_cast<double>(v), p);
  }
#endif
  EXPECT_EQ(m.count, 0);
}

// Exact ties at the last place (k + 1/2 units, both parities), carries
// through nines, powers of two and ten, and the ends of the range with all
// their digits.
TEST(Exact, ConstructedHardCases) {
  Mismatches m;
  for (int p = 0; p <= 40; ++p) {
    for (long long k = 0; k < 40; ++k) {
      // (k + 1/2) * 2^-j: a tie at precision j when written in binary terms.
      for (int j = 0; j <= 12; ++j) {
        const double v = std::ldexp(static_cast<double>(2 * k + 1), -j - 1);
        m.check(ours_fixed(v, p), c_fixed(v, p), "fixed", v, p);
        m.check(ours_exp(v, p), c_exp(v, p), "exponent", v, p);
      }
    }
    for (double v : {0.5, 1.5, 2.5, 0.125, 0.375, 9.5, 99.5, 999.9999999, 9.999999999999999e22, 1e23, 0.1, 0.3,
                     4.35, 2.675, 1.005, 5e-324, 1e-323, 2.2250738585072014e-308, 1.7976931348623157e308,
                     9007199254740993.0, 1.2345678901234567e-5, 123456789012345678901234567890.0}) {
      m.check(ours_fixed(v, p), c_fixed(v, p), "fixed", v, p);
      m.check(ours_exp(v, p), c_exp(v, p), "exponent", v, p);
      m.check(ours_fixed(-v, p), c_fixed(-v, p), "fixed", -v, p);
    }
  }
  for (int e = -1074; e <= 1023; e += 1) {
    const double v = std::ldexp(1.0, e);
    m.check(ours_exp(v, 30), c_exp(v, 30), "exponent", v, 30);
    m.check(ours_exp(std::nextafter(v, 0.0), 25), c_exp(std::nextafter(v, 0.0), 25), "exponent", v, 25);
  }
  // All the digits of the extremes, and ties at their last digit.
  for (int p : {1073, 1074, 1075, 1100}) m.check(ours_fixed(5e-324, p), c_fixed(5e-324, p), "fixed", 5e-324, p);
  for (int p : {750, 751, 760, 766, 767, 768, 1000}) {
    const double v = std::nextafter(2.2250738585072014e-308, 0.0);
    m.check(ours_exp(v, p), c_exp(v, p), "exponent", v, p);
  }
  for (int p : {300, 307, 308, 309, 400, 1023})
    m.check(ours_exp(1.7976931348623157e308, p), c_exp(1.7976931348623157e308, p), "exponent", 1.7976931348623157e308, p);
  EXPECT_EQ(m.count, 0);
}

}  // namespace
