/*
 * Checks the text that clock readings and time errors produce under "{}", "{:?}" and "{:#?}".
 * Clock readings print as structs with their raw seconds and nanoseconds. The two error types
 * differ in how they treat width and precision: SystemTimeError ignores the width it is given,
 * while TryFromFloatSecsError honours the precision.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "vorx/fmt.hpp"
#include "vorx/std/time/time.hpp"

namespace {

using vorx::sys::time::Timespec;
using vorx::time::Duration;
using vorx::time::Instant;
using vorx::time::SystemTime;
using vorx::time::SystemTimeError;
using vorx::time::TryFromFloatSecsError;

// The view borrows the String's bytes. The temporary passed in lives until the end of the full
// expression, which covers the comparison inside EXPECT_EQ; a view stored in a variable would
// outlive it.
std::string_view sv(const vorx::String& s) { return s; }

TEST(TimeDebug, ClockReadingsShowTheirFields) {
  const Instant i = Instant::from_timespec(Timespec(12, 345));
  EXPECT_EQ(sv(vorx::format<"{:?}">(i)), "Instant { tv_sec: 12, tv_nsec: 345 }");
  EXPECT_EQ(sv(vorx::format<"{:#?}">(i)), "Instant {\n    tv_sec: 12,\n    tv_nsec: 345,\n}");
  EXPECT_EQ(sv(vorx::format<"{:?}">(SystemTime::MIN)),
            "SystemTime { tv_sec: -9223372036854775808, tv_nsec: 0 }");
  EXPECT_EQ(sv(vorx::format<"{:?}">(SystemTime::UNIX_EPOCH)), "SystemTime { tv_sec: 0, tv_nsec: 0 }");
}

TEST(TimeDisplay, SystemTimeErrorIsNotPadded) {
  const SystemTime t = SystemTime::UNIX_EPOCH + Duration(5, 0);
  // The argument is 5 s later than self, so the result is an error that carries those 5 s; the
  // debug form below prints them.
  auto r = SystemTime::UNIX_EPOCH.duration_since(t);
  ASSERT_TRUE(r.is_err());
  EXPECT_EQ(sv(vorx::format<"{}">(r.error())), "second time provided was later than self");
  // The message has 40 characters, so a width of 50 would add ten spaces in front if it were
  // applied.
  EXPECT_EQ(sv(vorx::format<"{:>50}">(r.error())), "second time provided was later than self");
  EXPECT_EQ(sv(vorx::format<"{:?}">(r.error())), "SystemTimeError(5s)");
  EXPECT_EQ(sv(vorx::format<"{:?}">(r)), "Err(SystemTimeError(5s))");
}

TEST(TimeDisplay, FloatSecondsErrorIsPadded) {
  using Kind = TryFromFloatSecsError::Kind;
  EXPECT_EQ(sv(vorx::format<"{}">(TryFromFloatSecsError(Kind::Negative))),
            "cannot convert float seconds to Duration: value is negative");
  EXPECT_EQ(sv(vorx::format<"{}">(TryFromFloatSecsError(Kind::OverflowOrNan))),
            "cannot convert float seconds to Duration: value is either too big or NaN");
  // The precision cuts the message to its first 15 characters, "cannot convert " with the trailing
  // space; the bar makes that space visible.
  EXPECT_EQ(sv(vorx::format<"{:.15}|">(TryFromFloatSecsError(Kind::Negative))), "cannot convert |");
  EXPECT_EQ(sv(vorx::format<"{:?}">(Duration::try_from_secs_f64(-1.0))),
            "Err(TryFromFloatSecsError { kind: Negative })");
  EXPECT_EQ(sv(vorx::format<"{:?}">(Duration::try_from_secs_f64(0.25))), "Ok(250ms)");
}

}  // namespace
