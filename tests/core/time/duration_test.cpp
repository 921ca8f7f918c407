/*
 * Checks the duration type as a pair of whole seconds and nanoseconds below one billion:
 * construction, unit views, ordering, arithmetic and conversion to and from floating point. Most
 * tests walk a table and compare both parts separately with plain integers, so a wrong carry
 * between them is visible. Arithmetic comes in checked, saturating and operator forms, and one
 * table drives all of them on the same inputs. Inputs that make an operator or constructor panic
 * are kept in the death tests, since a panic ends the process.
 */
#include "vorx/core/time/duration.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <limits>

namespace {

using vorx::u32;
using vorx::u64;
using vorx::u128;
using vorx::core::time::Duration;
using vorx::core::time::TryFromFloatSecsError;

constexpr u64 U64_MAX = std::numeric_limits<u64>::max();

// Expected values use this plain pair and not a Duration, whose constructor would normalise a
// wrong expectation along with the result.
struct Span {
  u64 secs;
  u32 nanos;
};

// Both parts are checked even if the first differs. The row comes from the caller's trace, since a
// failure is reported at the lines in here.
void expect_span(const Duration& d, Span want) {
  EXPECT_EQ(d.as_secs(), want.secs);
  EXPECT_EQ(d.subsec_nanos(), want.nanos);
}

TEST(Duration, ConstructorsNormalise) {
  struct Case {
    int line;
    Duration got;
    Span want;
  };
  // Nanoseconds of a billion or more carry into the seconds: 4,294,967,295 ns becomes 4 s and
  // 294,967,295 ns. U64_MAX ends in 615, so that many milliseconds leave 615 ms over. The largest
  // second count is fine with 999,999,999 ns, because nothing carries.
  const Case cases[] = {
      {__LINE__, Duration(5, 1'500'000'000), {6, 500'000'000}},
      {__LINE__, Duration(0, 999'999'999), {0, 999'999'999}},
      {__LINE__, Duration(0, 4'294'967'295u), {4, 294'967'295}},
      {__LINE__, Duration(U64_MAX, 999'999'999), {U64_MAX, 999'999'999}},
      {__LINE__, Duration::from_secs(U64_MAX), {U64_MAX, 0}},
      {__LINE__, Duration::from_millis(1'234), {1, 234'000'000}},
      {__LINE__, Duration::from_millis(U64_MAX), {U64_MAX / 1000, 615'000'000}},
      {__LINE__, Duration::from_micros(1'000'001), {1, 1'000}},
      {__LINE__, Duration::from_nanos(U64_MAX), {18'446'744'073, 709'551'615}},
      {__LINE__, Duration::from_mins(2), {120, 0}},
      {__LINE__, Duration::from_hours(1), {3'600, 0}},
      {__LINE__, Duration::from_days(1), {86'400, 0}},
      {__LINE__, Duration::from_weeks(1), {604'800, 0}},
      {__LINE__, Duration::ZERO, {0, 0}},
      {__LINE__, Duration::MAX, {U64_MAX, 999'999'999}},
      {__LINE__, Duration::SECOND, {1, 0}},
      {__LINE__, Duration::MILLISECOND, {0, 1'000'000}},
      {__LINE__, Duration::MICROSECOND, {0, 1'000}},
      {__LINE__, Duration::NANOSECOND, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    expect_span(c.got, c.want);
  }
}

TEST(Duration, UnitViews) {
  // The views truncate and do not round. The subsecond views each cover the whole fraction, so the
  // microseconds are 123,456 and not just the 456 left after the milliseconds.
  const Duration d(3, 123'456'789);
  EXPECT_EQ(d.subsec_millis(), 123u);
  EXPECT_EQ(d.subsec_micros(), 123'456u);
  EXPECT_EQ(d.as_millis(), u128{3'123});
  EXPECT_EQ(d.as_micros(), u128{3'123'456});
  EXPECT_EQ(d.as_nanos(), u128{3'123'456'789});
  // The largest span needs more than 64 bits of nanoseconds.
  EXPECT_EQ(Duration::MAX.as_nanos(), u128{U64_MAX} * 1'000'000'000 + 999'999'999);
  EXPECT_TRUE(Duration::ZERO.is_zero());
  EXPECT_FALSE(Duration::NANOSECOND.is_zero());
}

TEST(Duration, OrdersBySecondsThenNanoseconds) {
  // The larger nanosecond part must not outweigh the smaller second count.
  EXPECT_LT(Duration(1, 999'999'999), Duration(2, 0));
  EXPECT_LT(Duration(2, 0), Duration(2, 1));
  EXPECT_EQ(Duration::from_millis(1'500), Duration(1, 500'000'000));
}

TEST(Duration, CheckedAndSaturatingArithmetic) {
  enum class Op { Add, Sub, Mul, Div };
  // A row fills only the operand its operation uses, b or n, and leaves the other empty. Division
  // has no saturating form here, so its rows leave the last field empty and it is not looked at.
  struct Case {
    int line;
    Op op;
    Duration a;
    Duration b;  // the right side for Add and Sub
    u32 n;       // the right side for Mul and Div
    bool some;
    Span want;          // the checked result when some
    Span saturated;     // the saturating result (Add, Sub, Mul)
  };
  const Span MAX{U64_MAX, 999'999'999};
  // Subtracting 1 s 200 ns from 2 s 100 ns borrows a second, giving 0 s and 999,999,900 ns. The
  // rows at the top of the range sit on both sides of the limit: half of U64_MAX (rounded down)
  // plus 0.5 s, doubled, is exactly U64_MAX seconds because the two halves carry one second, while
  // tripling it overflows. Division passes the remainder down: 7 s / 4 is 1 s with 3 s left, and 3
  // s / 4 is 750,000,000 ns.
  const Case cases[] = {
      {__LINE__, Op::Add, Duration(1, 600'000'000), Duration(2, 500'000'000), 0, true, {4, 100'000'000}, {4, 100'000'000}},
      {__LINE__, Op::Add, Duration::MAX, Duration::NANOSECOND, 0, false, {}, MAX},
      {__LINE__, Op::Add, Duration(U64_MAX, 0), Duration(0, 999'999'999), 0, true, MAX, MAX},
      {__LINE__, Op::Add, Duration(U64_MAX, 1), Duration(0, 999'999'999), 0, false, {}, MAX},
      {__LINE__, Op::Sub, Duration(2, 100), Duration(1, 200), 0, true, {0, 999'999'900}, {0, 999'999'900}},
      {__LINE__, Op::Sub, Duration(1, 0), Duration(1, 0), 0, true, {0, 0}, {0, 0}},
      {__LINE__, Op::Sub, Duration(0, 100), Duration(0, 200), 0, false, {}, {0, 0}},
      {__LINE__, Op::Sub, Duration(1, 100), Duration(2, 0), 0, false, {}, {0, 0}},
      {__LINE__, Op::Sub, Duration(1, 0), Duration(0, 1), 0, true, {0, 999'999'999}, {0, 999'999'999}},
      {__LINE__, Op::Mul, Duration(1, 500'000'001), {}, 3, true, {4, 500'000'003}, {4, 500'000'003}},
      {__LINE__, Op::Mul, Duration(0, 999'999'999), {}, 4'294'967'295u, true, {4'294'967'290, 705'032'705}, {4'294'967'290, 705'032'705}},
      {__LINE__, Op::Mul, Duration(U64_MAX / 2 + 1, 0), {}, 2, false, {}, MAX},
      {__LINE__, Op::Mul, Duration(U64_MAX, 500'000'000), {}, 1, true, {U64_MAX, 500'000'000}, {U64_MAX, 500'000'000}},
      {__LINE__, Op::Mul, Duration(U64_MAX / 2, 500'000'000), {}, 2, true, {U64_MAX, 0}, {U64_MAX, 0}},
      {__LINE__, Op::Mul, Duration(U64_MAX / 2, 500'000'000), {}, 3, false, {}, MAX},
      {__LINE__, Op::Div, Duration(3, 0), {}, 2, true, {1, 500'000'000}, {}},
      {__LINE__, Op::Div, Duration(1, 1), {}, 3, true, {0, 333'333'333}, {}},
      {__LINE__, Op::Div, Duration::MAX, {}, 4'294'967'295u, true, {4'294'967'297, 0}, {}},
      {__LINE__, Op::Div, Duration(7, 0), {}, 4, true, {1, 750'000'000}, {}},
      {__LINE__, Op::Div, Duration(U64_MAX, 999'999'999), {}, 1'000, true, {U64_MAX / 1'000, 615'999'999}, {}},
      {__LINE__, Op::Div, Duration(1, 0), {}, 0, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    vorx::Option<Duration> got;
    switch (c.op) {
      case Op::Add:
        got = c.a.checked_add(c.b);
        expect_span(c.a.saturating_add(c.b), c.saturated);
        break;
      case Op::Sub:
        got = c.a.checked_sub(c.b);
        expect_span(c.a.saturating_sub(c.b), c.saturated);
        break;
      case Op::Mul:
        got = c.a.checked_mul(c.n);
        expect_span(c.a.saturating_mul(c.n), c.saturated);
        break;
      case Op::Div:
        got = c.a.checked_div(c.n);
        break;
    }
    // This check has to stop the row before got is dereferenced below.
    ASSERT_EQ(got.is_some(), c.some);
    // The operators panic where the checked form returns nothing, so they are only run on rows
    // that have a result.
    if (c.some) {
      expect_span(*got, c.want);
      // The panicking operator agrees with the checked form.
      switch (c.op) {
        case Op::Add: EXPECT_EQ(c.a + c.b, *got); break;
        case Op::Sub: EXPECT_EQ(c.a - c.b, *got); break;
        // The scalar may stand on either side, so both operand orders are compared.
        case Op::Mul: EXPECT_EQ(c.a * c.n, *got); EXPECT_EQ(c.n * c.a, *got); break;
        case Op::Div: EXPECT_EQ(c.a / c.n, *got); break;
      }
    }
  }
}

TEST(Duration, AbsDiffAndCompoundAssignment) {
  // The difference is the same in both directions. A plain subtraction in this order would
  // underflow.
  EXPECT_EQ(Duration(1, 0).abs_diff(Duration(3, 5)), Duration(2, 5));
  EXPECT_EQ(Duration(3, 5).abs_diff(Duration(1, 0)), Duration(2, 5));
  Duration d(1, 0);
  // The steps depend on each other: 1 s grows to 1.999999999 s, drops to 1.000000001 s, triples to
  // 3.000000003 s, and halves to 1.500000001 s with the last half nanosecond dropped.
  d += Duration(0, 999'999'999);
  d -= Duration(0, 999'999'998);
  d *= 3;
  d /= 2;
  EXPECT_EQ(d, Duration(1, 500'000'001));
}

// Each statement runs in a child process, and the pattern is matched against what it prints to
// standard error. Where the pattern contains a line number, it is computed as one less than its
// own line, so the statement must stay directly above it.
TEST(DurationDeathTest, PanicsWithFixedTexts) {
  // The panic names the caller's line.
  EXPECT_DEATH(Duration(U64_MAX, 1'000'000'000),
               "duration_test.cpp:" + std::to_string(__LINE__ - 1) + ":[0-9]+:\noverflow in Duration::new");
  // The quotient plus one is the smallest count whose seconds no longer fit in 64 bits. The next
  // three lines use the same construction with 3600, 86400 and 604800 seconds per unit.
  EXPECT_DEATH(Duration::from_mins(U64_MAX / 60 + 1), "overflow in Duration::from_mins");
  EXPECT_DEATH(Duration::from_hours(U64_MAX / 3600 + 1), "overflow in Duration::from_hours");
  EXPECT_DEATH(Duration::from_days(U64_MAX / 86400 + 1), "overflow in Duration::from_days");
  EXPECT_DEATH(Duration::from_weeks(U64_MAX / 604800 + 1), "overflow in Duration::from_weeks");
  EXPECT_DEATH(Duration::MAX + Duration::NANOSECOND,
               "duration_test.cpp:" + std::to_string(__LINE__ - 1) + ":[0-9]+:\noverflow when adding durations");
  EXPECT_DEATH(Duration::ZERO - Duration::NANOSECOND, "overflow when subtracting durations");
  // Doubling the maximum overflows in the seconds alone, whatever the nanoseconds carry.
  EXPECT_DEATH(Duration::MAX * 2,
               "duration_test.cpp:" + std::to_string(__LINE__ - 1) + ":[0-9]+:\noverflow when multiplying duration by scalar");
  EXPECT_DEATH(Duration::SECOND / 0, "divide by zero error when dividing duration by scalar");
}

TEST(Duration, FromFloatSecondsRoundsToNearestNanosecondTiesEven) {
  struct Case {
    int line;
    double secs;
    Span want;
  };
  // Negative zero counts as zero and not as a negative value. The large rows test precision at the
  // top of the range: doubles just below 2^64 are 2048 apart, and just below 2^52 they are 0.5
  // apart, so that half second is still exact.
  const Case cases[] = {
      {__LINE__, 0.0, {0, 0}},
      {__LINE__, -0.0, {0, 0}},
      {__LINE__, 1.5, {1, 500'000'000}},
      {__LINE__, 2.7, {2, 700'000'000}},
      {__LINE__, 1e-9, {0, 1}},
      {__LINE__, 4.9e-324, {0, 0}},  // the smallest subnormal
      // 2^-31 s is 0.466 ns and rounds to zero; 2^-30 s is 0.93 ns.
      {__LINE__, std::ldexp(1.0, -31), {0, 0}},
      {__LINE__, std::ldexp(1.0, -30), {0, 1}},
      // The double nearest 0.9999999995 lies just below the half
      // nanosecond; the one nearest 0.9999999996 carries into the seconds.
      {__LINE__, 0.9999999995, {0, 999'999'999}},
      {__LINE__, 0.9999999996, {1, 0}},
      {__LINE__, 18446744073709549568.0, {18446744073709549568ull, 0}},  // largest below 2^64
      {__LINE__, 4503599627370495.5, {4503599627370495, 500'000'000}},   // 2^52 - 0.5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto r = Duration::try_from_secs_f64(c.secs);
    ASSERT_TRUE(r.is_ok());
    // The fallible and the panicking conversion must agree on every valid input.
    expect_span(*r, c.want);
    expect_span(Duration::from_secs_f64(c.secs), c.want);
  }
}

// Exact ties: odd multiples of 2^-10 s are whole nanoseconds plus one half.
TEST(Duration, FromFloatSecondsExactTies) {
  struct Case {
    int line;
    double secs;
    u32 want_nanos;
  };
  // 2^-10 s = 976 562.5 ns exactly: the tie goes to the even 976 562.
  // 3 * 2^-10 s = 2 929 687.5 ns: to the even 2 929 688.
  // 2^-11 s = 488 281.25 ns (no tie) goes down; 3 * 2^-11 = 1 464 843.75 up.
  const Case cases[] = {
      {__LINE__, std::ldexp(1.0, -10), 976'562},
      {__LINE__, std::ldexp(3.0, -10), 2'929'688},
      {__LINE__, std::ldexp(1.0, -11), 488'281},
      {__LINE__, std::ldexp(3.0, -11), 1'464'844},
      {__LINE__, std::ldexp(5.0, -10), 4'882'812},  // 4 882 812.5 -> even
      {__LINE__, std::ldexp(7.0, -10), 6'835'938},  // 6 835 937.5 -> even
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto r = Duration::try_from_secs_f64(c.secs);
    ASSERT_TRUE(r.is_ok());
    expect_span(*r, {0, c.want_nanos});
    // These values are small odd multiples of a power of two, so the cast to float is exact and
    // the single-precision path meets the very same ties.
    auto f = Duration::try_from_secs_f32(static_cast<float>(c.secs));
    ASSERT_TRUE(f.is_ok());
    expect_span(*f, {0, c.want_nanos});
  }
}

TEST(Duration, FromFloatSecondsErrors) {
  using Kind = TryFromFloatSecsError::Kind;
  struct Case {
    int line;
    double secs;
    Kind kind;
  };
  // The sign is what decides for negative infinity, which is reported as negative and not as too
  // large. The value -1e-30 would round to zero nanoseconds but is still rejected, unlike -0.0.
  // The upper limit is exclusive: 2^64 itself fails, while the largest double below it is accepted
  // in the rounding test.
  const Case cases[] = {
      {__LINE__, -1.0, Kind::Negative},
      {__LINE__, -1e-30, Kind::Negative},
      {__LINE__, -std::numeric_limits<double>::infinity(), Kind::Negative},
      {__LINE__, std::numeric_limits<double>::infinity(), Kind::OverflowOrNan},
      {__LINE__, std::numeric_limits<double>::quiet_NaN(), Kind::OverflowOrNan},
      {__LINE__, 18446744073709551616.0, Kind::OverflowOrNan},  // 2^64
      {__LINE__, 1e300, Kind::OverflowOrNan},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto r = Duration::try_from_secs_f64(c.secs);
    ASSERT_TRUE(r.is_err());
    EXPECT_EQ(r.error().kind(), c.kind);
    // Narrowing must not change the verdict: -1e-30 is still a non-zero negative float, and 2^64
    // is exact in single precision.
    auto f = Duration::try_from_secs_f32(static_cast<float>(c.secs));
    ASSERT_TRUE(f.is_err());
    EXPECT_EQ(f.error().kind(), c.kind);
  }
  EXPECT_EQ(TryFromFloatSecsError(Kind::Negative).description(),
            vorx::Str("cannot convert float seconds to Duration: value is negative"));
  EXPECT_EQ(TryFromFloatSecsError(Kind::OverflowOrNan).description(),
            vorx::Str("cannot convert float seconds to Duration: value is either too big or NaN"));
}

TEST(DurationDeathTest, FloatConversionPanicsWithErrorText) {
  EXPECT_DEATH(Duration::from_secs_f64(-2.0), "value is negative");
  EXPECT_DEATH(Duration::from_secs_f32(std::numeric_limits<float>::infinity()),
               "value is either too big or NaN");
  // Scaling reports failure with the float conversion's text. Multiplying by -1 gives a negative
  // number of seconds, and dividing by 0.0 gives infinity, so the message is the one for values
  // too big and not the one for integer division by zero.
  EXPECT_DEATH(Duration::SECOND.mul_f64(-1.0), "value is negative");
  EXPECT_DEATH(Duration::SECOND.div_f64(0.0), "value is either too big or NaN");
}

TEST(Duration, FloatViewsAndScaling) {
  // The views are compared with a small tolerance, since 2.7 has no exact binary form.
  EXPECT_DOUBLE_EQ(Duration(2, 700'000'000).as_secs_f64(), 2.7);
  EXPECT_FLOAT_EQ(Duration(2, 700'000'000).as_secs_f32(), 2.7f);
  EXPECT_DOUBLE_EQ(Duration(2, 700'000'000).as_millis_f64(), 2700.0);
  // The scaled results are whole nanoseconds and are compared exactly. 2.7 s / 3.14 is about
  // 0.85987261146 s, which rounds down to 859,872,611 ns.
  EXPECT_EQ(Duration(2, 700'000'000).mul_f64(3.14), Duration(8, 478'000'000));
  EXPECT_EQ(Duration(2, 700'000'000).div_f64(3.14), Duration(0, 859'872'611));
  // Dividing one duration by another gives a plain ratio without a unit: 2.7 s over 5.4 s is 0.5.
  EXPECT_DOUBLE_EQ(Duration(2, 700'000'000).div_duration_f64(Duration(5, 400'000'000)), 0.5);
  EXPECT_FLOAT_EQ(Duration(2, 700'000'000).div_duration_f32(Duration(5, 400'000'000)), 0.5f);
}

}  // namespace
