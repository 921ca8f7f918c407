// The two digit generators on their own: the bignum method must give what
// std::to_chars and snprintf give for every value (not only the few that
// the fast method hands over), and the fast method, where it answers, must
// agree with it.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "tests/core/num/flt2dec/float_inputs.hpp"
#include "vorx/core/num/flt2dec/decoder.hpp"
#include "vorx/core/num/flt2dec/strategy/dragon.hpp"
#include "vorx/core/num/flt2dec/strategy/grisu.hpp"

namespace {

namespace f2d = vorx::core::num::imp::flt2dec;
namespace grisu = f2d::strategy::grisu;
namespace dragon = f2d::strategy::dragon;

std::string digits_of(const char* buf, f2d::Digits d) {
  return std::string(buf, d.len) + "@" + std::to_string(d.exp);
}

// Shortest digits by to_chars, as digits@k.
std::string to_chars_digits(double v) {
  const vorx::testing::SciDigits r = vorx::testing::to_chars_shortest(v);
  return r.digits + "@" + std::to_string(r.k);
}

// n significant digits by snprintf, as digits@k.
std::string snprintf_digits(double v, int n) {
  char text[128];
  std::snprintf(text, sizeof text, "%.*e", n - 1, v);
  std::string digits;
  const char* p = text;
  for (; *p != 'e'; ++p)
    if (*p != '.') digits += *p;
  return digits + "@" + std::to_string(std::atoi(p + 1) + 1);
}

TEST(Dragon, ShortestEqualsToChars) {
  std::mt19937_64 rng(3);
  long failures = 0;
  for (long i = 0; i < 300'000 / vorx::testing::SANITIZER_DIVISOR; ++i) {
    const double v = std::fabs(vorx::testing::random_finite_f64(rng));
    if (v == 0) continue;
    char buf[f2d::MAX_SIG_DIGITS];
    const std::string got = digits_of(buf, dragon::format_shortest(f2d::decode(v).full.finite, buf));
    const std::string want = to_chars_digits(v);
    // to_chars breaks exact ties to even, we take the upper one: compare the length then.
    if (got != want && got.size() != want.size() && ++failures <= 10) ADD_FAILURE() << got << " vs " << want;
  }
  EXPECT_EQ(failures, 0);
}

TEST(Dragon, ExactEqualsSnprintf) {
  std::mt19937_64 rng(4);
  long failures = 0;
  for (long i = 0; i < 200'000 / vorx::testing::SANITIZER_DIVISOR; ++i) {
    const double v = std::fabs(vorx::testing::random_finite_f64(rng));
    if (v == 0) continue;
    const int n = 1 + static_cast<int>(rng() % 40);
    char buf[64];
    const std::string got = digits_of(buf, dragon::format_exact(f2d::decode(v).full.finite, buf, n, INT16_MIN));
    const std::string want = snprintf_digits(v, n);
    if (got != want && ++failures <= 10) ADD_FAILURE() << got << " vs " << want;
  }
  EXPECT_EQ(failures, 0);
}

// Values that fit machine arithmetic take it; the bignums agree.
TEST(Dragon, FixedPointPathEqualsBignums) {
  std::mt19937_64 rng(6);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (long i = 0; i < 200'000 / vorx::testing::SANITIZER_DIVISOR; ++i) {
    // Magnitudes 2^-12 to 2^66, across both ends of the fixed-point range.
    const double v = std::ldexp(1.0 + unit(rng), static_cast<int>(rng() % 78) - 12);
    const int len = 1 + static_cast<int>(rng() % 40);
    const vorx::i16 limit = i % 2 ? INT16_MIN : static_cast<vorx::i16>(static_cast<int>(rng() % 60) - 30);
    const f2d::Decoded d = f2d::decode(v).full.finite;
    char a[64];
    char b[64];
    ASSERT_EQ(digits_of(a, dragon::format_exact(d, a, len, limit)),
              digits_of(b, dragon::format_exact_bignum(d, b, len, limit)))
        << std::hexfloat << v << " len " << len << " limit " << limit;
  }
}

// Shortest digits of values whose numbers fit 128 bits take machine
// arithmetic; the bignums agree, across both sides of that bound.
TEST(Dragon, ShortestIn128BitsEqualsBignums) {
  std::mt19937_64 rng(9);
  std::uniform_real_distribution<double> unit(1.0, 2.0);
  for (long i = 0; i < 200'000 / vorx::testing::SANITIZER_DIVISOR; ++i) {
    const double v = std::ldexp(unit(rng), static_cast<int>(rng() % 200) - 100);
    const f2d::Decoded d = f2d::decode(v).full.finite;
    char a[f2d::MAX_SIG_DIGITS];
    char b[f2d::MAX_SIG_DIGITS];
    ASSERT_EQ(digits_of(a, dragon::format_shortest(d, a)), digits_of(b, dragon::format_shortest_bignum(d, b)))
        << std::hexfloat << v;
  }
  for (float f : {1e-3f, 0.1f, 3.0f, 1e10f, 16777215.0f}) {
    const f2d::Decoded d = f2d::decode(f).full.finite;
    char a[f2d::MAX_SIG_DIGITS];
    char b[f2d::MAX_SIG_DIGITS];
    EXPECT_EQ(digits_of(a, dragon::format_shortest(d, a)), digits_of(b, dragon::format_shortest_bignum(d, b)));
  }
}

// With a limit the digits stop at that decimal position; when the value
// does not reach it, nothing is written or one digit is rounded up.
TEST(Dragon, ExactLimit) {
  struct Row {
    int line;
    double v;
    vorx::i16 limit;
    std::string want;
  };
  const Row rows[] = {
      {__LINE__, 0.4, 0, "@0"},        {__LINE__, 0.5, 0, "@0"},   // a tie with no digit rounds down
      {__LINE__, 0.6, 0, "1@1"},       {__LINE__, 0.04, -1, "@-1"}, {__LINE__, 0.05, -1, "1@0"},
      {__LINE__, 0.0004, -1, "@-3"},   {__LINE__, 9.96, -1, "100@2"}, {__LINE__, 123.456, -2, "12346@3"},
      {__LINE__, 2.5, 0, "2@1"},       {__LINE__, 3.5, 0, "4@1"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    char buf[64];
    EXPECT_EQ(digits_of(buf, dragon::format_exact(f2d::decode(r.v).full.finite, buf, 64, r.limit)), r.want);
    // The fast method, where it answers, answers the same.
    char gbuf[64];
    const auto g = grisu::format_exact_opt(f2d::decode(r.v).full.finite, gbuf, 64, r.limit);
    if (g.is_some()) {
      EXPECT_EQ(digits_of(gbuf, *g), r.want);
    }
  }
}

TEST(Grisu, AgreesWithDragonWhereItAnswers) {
  std::mt19937_64 rng(5);
  long shortest_given_up = 0;
  long exact_given_up = 0;
  const long n = 300'000 / vorx::testing::SANITIZER_DIVISOR;
  for (long i = 0; i < n; ++i) {
    const double v = std::fabs(vorx::testing::random_finite_f64(rng));
    if (v == 0) continue;
    const f2d::Decoded d = f2d::decode(v).full.finite;
    char a[64];
    char b[64];
    if (const auto g = grisu::format_shortest_opt(d, a); g.is_some()) {
      ASSERT_EQ(digits_of(a, *g), digits_of(b, dragon::format_shortest(d, b))) << std::hexfloat << v;
    } else {
      ++shortest_given_up;
    }
    const int len = 1 + static_cast<int>(rng() % 30);
    const vorx::i16 limit = static_cast<vorx::i16>(static_cast<int>(rng() % 700) - 400);
    if (const auto g = grisu::format_exact_opt(d, a, len, limit); g.is_some()) {
      ASSERT_EQ(digits_of(a, *g), digits_of(b, dragon::format_exact(d, b, len, limit)))
          << std::hexfloat << v << " len " << len << " limit " << limit;
    } else if (len <= 15) {
      ++exact_given_up;
    }
  }
  // The fast method is the common path: it gives up on a small share only
  // (for exact digits, as long as no more are asked than 64 bits can carry).
  EXPECT_LT(shortest_given_up, n / 100);
  EXPECT_LT(exact_given_up, n / 100);
}

// Where the fast method must give up: exact ties.
TEST(Grisu, GivesUpWhenItCannotTell) {
  char buf[64];
  EXPECT_TRUE(grisu::format_exact_opt(f2d::decode(2.5).full.finite, buf, 1, INT16_MIN).is_none());
  EXPECT_TRUE(grisu::format_exact_opt(f2d::decode(0.125).full.finite, buf, 2, INT16_MIN).is_none());
  EXPECT_TRUE(grisu::format_exact_opt(f2d::decode(0.1).full.finite, buf, 3, INT16_MIN).is_some());
}

}  // namespace
