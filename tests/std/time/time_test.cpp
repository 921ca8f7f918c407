/*
 * Checks the time types from the bottom up: first second-and-nanosecond arithmetic on Timespec,
 * then the same rules seen through Instant and SystemTime. The Timespec tables concentrate on
 * borrows, carries and the two ends of the signed 64-bit seconds. Above them, one overflow is met
 * in several ways: checked calls give None, saturating calls stop at an end, and operators panic.
 * Panics are tested as death tests, which run the statement in a child process and match its error
 * output. The last tests make the clock read itself fail.
 */
#include <errno.h>
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "vorx/std/sys/pal/unix/syscall_fault.hpp"
#include "vorx/std/time/time.hpp"

namespace {

using vorx::i64;
using vorx::u32;
using vorx::u64;
using vorx::sys::time::Timespec;
using vorx::time::Duration;
using vorx::time::Instant;
using vorx::time::SystemTime;

// One more than INT64_MAX: it fits the unsigned seconds of a Duration but not the signed seconds
// of a Timespec.
constexpr u64 TWO_POW63 = u64{1} << 63;

// The result carries a span either way: Ok holds a - b when a is not earlier than b, and Err holds
// b - a otherwise.
TEST(Timespec, SubtractionBorrowsAndReportsTheOtherWay) {
  struct Case {
    int line;
    Timespec a;
    Timespec b;
    bool ok;
    Duration want;
  };
  // The second row borrows: 100 ns is less than 300 ns, so one second becomes 1'000'000'000 ns,
  // leaving 4 - 2 = 2 s and 999'999'800 ns. The third row swaps the operands and expects the same
  // span as an error.
  const Case cases[] = {
      {__LINE__, {5, 300}, {2, 100}, true, Duration(3, 200)},
      {__LINE__, {5, 100}, {2, 300}, true, Duration(2, 999'999'800)},
      {__LINE__, {2, 300}, {5, 100}, false, Duration(2, 999'999'800)},
      {__LINE__, {-1, 0}, {-3, 500}, true, Duration(1, 999'999'500)},
      {__LINE__, {7, 7}, {7, 7}, true, Duration::ZERO},
      // The widest span of all fits: 2^64 - 1 s and the nanoseconds.
      {__LINE__, {INT64_MAX, 999'999'999}, {INT64_MIN, 0}, true, Duration::MAX},
      {__LINE__, {INT64_MIN, 0}, {INT64_MAX, 999'999'999}, false, Duration::MAX},
      {__LINE__, {INT64_MAX, 0}, {INT64_MIN, 1}, true, Duration(UINT64_MAX - 1, 999'999'999)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto r = c.a.sub_timespec(c.b);
    // This must stop the test on a mismatch, because the next line reads the side of the result
    // that c.ok names.
    ASSERT_EQ(r.is_ok(), c.ok);
    EXPECT_EQ(c.ok ? r.value() : r.error(), c.want);
  }
}

// Each row applies one duration in both directions. Where a flag is false, the {0, 0} beside it
// only fills the field and is not compared.
TEST(Timespec, CheckedAddAndSubtractCarryAndOverflow) {
  struct Case {
    int line;
    Timespec t;
    Duration d;
    bool add_some;
    Timespec sum;
    bool sub_some;
    Timespec difference;
  };
  // Nanoseconds count upwards even before zero, so -5 s minus 10 s and 1 ns is -16 s plus
  // 999'999'999 ns. In the first row 600'000'000 + 500'000'000 ns passes one second, and the carry
  // turns 2 s into 3 s.
  const Case cases[] = {
      {__LINE__, {1, 600'000'000}, Duration(1, 500'000'000), true, {3, 100'000'000}, true, {0, 100'000'000}},
      {__LINE__, {-5, 0}, Duration(10, 1), true, {5, 1}, true, {-16, 999'999'999}},
      {__LINE__, {INT64_MAX, 999'999'999}, Duration(0, 1), false, {0, 0}, true, {INT64_MAX, 999'999'998}},
      {__LINE__, {INT64_MAX, 0}, Duration(0, 999'999'999), true, {INT64_MAX, 999'999'999}, true, {INT64_MAX - 1, 1}},
      {__LINE__, {INT64_MIN, 0}, Duration(0, 1), true, {INT64_MIN, 1}, false, {0, 0}},
      {__LINE__, {INT64_MIN, 5}, Duration(0, 5), true, {INT64_MIN, 10}, true, {INT64_MIN, 0}},
      // A duration of more than 2^63 s still fits when the seconds are
      // negative enough (or positive enough, for subtraction).
      {__LINE__, {-1, 0}, Duration(TWO_POW63, 0), true, {INT64_MAX, 0}, false, {0, 0}},
      {__LINE__, {0, 0}, Duration(TWO_POW63, 0), false, {0, 0}, true, {INT64_MIN, 0}},
      {__LINE__, {INT64_MIN, 0}, Duration::MAX, true, {INT64_MAX, 999'999'999}, false, {0, 0}},
      {__LINE__, {INT64_MAX, 999'999'999}, Duration::MAX, false, {0, 0}, true, {INT64_MIN, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto sum = c.t.checked_add_duration(c.d);
    ASSERT_EQ(sum.is_some(), c.add_some);
    if (c.add_some) {
      EXPECT_EQ(*sum, c.sum);
    }
    auto difference = c.t.checked_sub_duration(c.d);
    ASSERT_EQ(difference.is_some(), c.sub_some);
    if (c.sub_some) {
      EXPECT_EQ(*difference, c.difference);
    }
  }
}

TEST(Instant, NeverGoesBackwards) {
  Instant previous = Instant::now();
  for (int i = 0; i < 10'000; ++i) {
    const Instant next = Instant::now();
    // Equal readings are allowed, since two calls may fall within one tick of the clock.
    ASSERT_LE(previous, next);
    previous = next;
  }
  EXPECT_GE(previous.elapsed(), Duration::ZERO);
}

TEST(Instant, ArithmeticSaturatesOrFailsAsDocumented) {
  const Instant base = Instant::from_timespec({1'000, 500});
  // The nanoseconds add up to 1'000'000'100, so one second carries over: 1'000 + 2 + 1 = 1'003 s
  // and 100 ns.
  const Instant later = base + Duration(2, 999'999'600);
  EXPECT_EQ(later.as_timespec(), Timespec(1'003, 100));
  EXPECT_EQ(later - base, Duration(2, 999'999'600));
  EXPECT_EQ(later.duration_since(base), Duration(2, 999'999'600));
  EXPECT_EQ(later - Duration(2, 999'999'600), base);
  // The other way round there is no duration: zero, or None.
  EXPECT_EQ(base - later, Duration::ZERO);
  EXPECT_EQ(base.duration_since(later), Duration::ZERO);
  EXPECT_EQ(base.saturating_duration_since(later), Duration::ZERO);
  EXPECT_TRUE(base.checked_duration_since(later).is_none());
  EXPECT_EQ(later.checked_duration_since(base), vorx::Some(Duration(2, 999'999'600)));
  // 2^63 s no longer fits the clock's seconds.
  EXPECT_TRUE(base.checked_add(Duration(TWO_POW63, 0)).is_none());
  EXPECT_TRUE(Instant::now().checked_add(Duration(TWO_POW63, 0)).is_none());
  // Subtraction has more room than addition here: 1'000 - 2^63 is still 1'000 above INT64_MIN.
  // Duration::MAX is about twice as long and falls below it.
  EXPECT_TRUE(base.checked_sub(Duration(TWO_POW63, 0)).is_some());
  EXPECT_TRUE(base.checked_sub(Duration::MAX).is_none());
  Instant moving = base;
  moving += Duration::SECOND;
  moving -= Duration::NANOSECOND;
  EXPECT_EQ(moving.as_timespec(), Timespec(1'001, 499));
}

TEST(InstantDeathTest, OverflowPanics) {
  const Instant now = Instant::now();
  // The panic names the caller's line, not the operator's.
  EXPECT_DEATH(now + Duration(TWO_POW63, 0),
               "time_test.cpp:" + std::to_string(__LINE__ - 1) + ":[0-9]+:\noverflow when adding duration to instant");
  // Taking away 2^63 s would still fit for a clock reading of zero or more, so the subtraction
  // needs the longer Duration::MAX to overflow.
  EXPECT_DEATH(now - Duration::MAX, "overflow when subtracting duration from instant");
  // The compound assignments run in the child process, so the first leaves this copy unchanged for
  // the second.
  Instant moving = now;
  EXPECT_DEATH(moving += Duration::MAX, "overflow when adding duration to instant");
  EXPECT_DEATH(moving -= Duration::MAX, "overflow when subtracting duration from instant");
}

TEST(SystemTime, DurationSinceALaterTimeIsAnError) {
  const SystemTime t = SystemTime::UNIX_EPOCH + Duration(100, 0);
  const SystemTime later = t + Duration(1, 250);
  auto fine = later.duration_since(t);
  ASSERT_TRUE(fine.is_ok());
  EXPECT_EQ(*fine, Duration(1, 250));
  auto failed = t.duration_since(later);
  ASSERT_TRUE(failed.is_err());
  // The error keeps the size of the gap, so a caller can tell how far the clock is behind: 1 s and
  // 250 ns.
  EXPECT_EQ(failed.error().duration(), Duration(1, 250));
  EXPECT_EQ(t.saturating_duration_since(later), Duration::ZERO);
  // The wall clock is well past the epoch.
  auto since_epoch = SystemTime::now().duration_since(SystemTime::UNIX_EPOCH);
  ASSERT_TRUE(since_epoch.is_ok());
  EXPECT_GT(since_epoch->as_secs(), u64{1'600'000'000});
  EXPECT_TRUE(SystemTime::UNIX_EPOCH.elapsed().is_ok());
  // An hour is far more than the time between the two clock reads, so the instant is still ahead
  // when elapsed looks at it.
  EXPECT_TRUE((SystemTime::now() + Duration::from_secs(3'600)).elapsed().is_err());
}

TEST(SystemTime, SaturatesAtTheEnds) {
  EXPECT_EQ(SystemTime::now().saturating_add(Duration::MAX), SystemTime::MAX);
  EXPECT_EQ(SystemTime::now().saturating_sub(Duration::MAX), SystemTime::MIN);
  EXPECT_EQ(SystemTime::MAX.as_timespec(), Timespec(INT64_MAX, 999'999'999));
  EXPECT_EQ(SystemTime::MIN.as_timespec(), Timespec(INT64_MIN, 0));
  EXPECT_EQ(SystemTime::UNIX_EPOCH.saturating_add(Duration::SECOND).as_timespec(), Timespec(1, 0));
  // This lands on MAX exactly, without clamping: INT64_MIN + (2^64 - 1) = INT64_MAX, and 0 +
  // 999'999'999 ns needs no carry.
  EXPECT_EQ(SystemTime::MIN.saturating_add(Duration::MAX), SystemTime::MAX);
  EXPECT_TRUE(SystemTime::MAX.checked_add(Duration::NANOSECOND).is_none());
  EXPECT_TRUE(SystemTime::MIN.checked_sub(Duration::NANOSECOND).is_none());
  // The fallback of zero makes an unexpected error fail the comparison instead of panicking.
  EXPECT_EQ(SystemTime::MAX.duration_since(SystemTime::MIN).unwrap_or(Duration::ZERO), Duration::MAX);
}

TEST(SystemTimeDeathTest, OverflowPanics) {
  // The pattern stands one line below the addition, hence __LINE__ - 1. The two lines must stay
  // adjacent or the expected location no longer matches.
  EXPECT_DEATH(SystemTime::MAX + Duration::NANOSECOND,
               "time_test.cpp:" + std::to_string(__LINE__ - 1) + ":[0-9]+:\noverflow when adding duration to `SystemTime`");
  EXPECT_DEATH(SystemTime::MIN - Duration::NANOSECOND,
               "overflow when subtracting duration from `SystemTime`");
}

}  // namespace

namespace {

TEST(TimespecDeathTest, AClockThatCannotBeReadPanicsWithTheError) {
  // No clock has this id, so the call fails with EINVAL, which is 22 on Linux. The backslashes
  // keep the parentheses and braces literal in the regular expression.
  EXPECT_DEATH(Timespec::now(static_cast<clockid_t>(-100)),
               "called `Result::unwrap\\(\\)` on an `Err` value: Os \\{ code: 22, kind: InvalidInput, "
               "message: \"Invalid argument\" \\}");
  // Called directly, since a working clock offers no way to provoke this. The report has a kind
  // and a message but no OS code.
  EXPECT_DEATH(vorx::sys::time::internal::clock_gave_invalid_timestamp(),
               "called `Result::unwrap\\(\\)` on an `Err` value: Error \\{ kind: InvalidData, message: "
               "\"invalid timestamp\" \\}");
}

TEST(TimespecDeathTest, EveryClockReadPanicsWithTheErrorOfItsFailedCall) {
  // The fault covers both death tests below, which therefore share one report: EPERM is code 1.
  vorx::sys::pal::unix::fault::ScopedFault f("clock_gettime", EPERM);
  const char* report = "called `Result::unwrap\\(\\)` on an `Err` value: Os \\{ code: 1, kind: PermissionDenied, "
                       "message: \"Operation not permitted\" \\}";
  EXPECT_DEATH(Instant::now(), report);
  EXPECT_DEATH(SystemTime::now(), report);
}

}  // namespace
