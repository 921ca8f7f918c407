/*
 * Checks the conversions between std::chrono and the library's Duration, Instant and SystemTime in
 * both directions. Values that fit must convert exactly or lose only the part finer than the
 * target unit. For values that do not fit, the checked_ forms return None while the plain forms
 * panic and name the caller's line. Clock points are also converted there and back, including one
 * before the epoch.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "vorx/std/time/chrono.hpp"
#include "vorx/std/time/time.hpp"

namespace {

using namespace std::chrono_literals;
using vorx::time::Duration;
using vorx::time::Instant;
using vorx::time::SystemTime;
namespace vt = vorx::time;

TEST(Chrono, DurationsConvertExactlyOrTruncateTowardZero) {
  EXPECT_EQ(vt::from_chrono(250ms), Duration::from_millis(250));
  EXPECT_EQ(vt::from_chrono(2h), Duration::from_secs(7'200));
  // The largest 64-bit nanosecond count, 9223372036854775807, splits at 10^9 into 9223372036 s and
  // 854775807 ns.
  EXPECT_EQ(vt::from_chrono(std::chrono::nanoseconds(INT64_MAX)), Duration(9'223'372'036, 854'775'807));
  // 1999 ps is 1.999 ns, and the fraction is dropped, not rounded up to 2.
  EXPECT_EQ(vt::from_chrono(std::chrono::duration<std::int64_t, std::pico>(1'999)), Duration(0, 1));
  EXPECT_EQ(vt::from_chrono(std::chrono::duration<double>(1.5)), Duration::from_millis(1'500));
  EXPECT_EQ(vt::to_chrono(Duration(1, 500)), 1'000'000'500ns);
  // 1 s and 999999 ns is 1000.999999 ms, which truncates to 1000.
  EXPECT_EQ(vt::to_chrono<std::chrono::milliseconds>(Duration(1, 999'999)), 1'000ms);
  // 7199 s is one second short of two hours, so only one whole hour is counted.
  EXPECT_EQ(vt::to_chrono<std::chrono::hours>(Duration::from_secs(7'199)), 1h);
  // 1.5 has an exact binary form, so comparing the doubles for equality is sound here.
  EXPECT_EQ(vt::to_chrono<std::chrono::duration<double>>(Duration::from_millis(1'500)).count(), 1.5);
  // Every Duration has a count of whole seconds in 64 signed bits below 2^63 s.
  EXPECT_EQ(vt::to_chrono<std::chrono::seconds>(Duration(INT64_MAX, 999'999'999)).count(), INT64_MAX);
}

TEST(Chrono, DurationsWithoutACounterpartAreNone) {
  EXPECT_TRUE(vt::checked_from_chrono(-1ns).is_none());
  EXPECT_TRUE(vt::checked_from_chrono(std::chrono::duration<double>(-0.5)).is_none());
  // 10^12 units of 10^9 s: beyond 2^64 s.
  EXPECT_TRUE(vt::checked_from_chrono(std::chrono::duration<std::int64_t, std::giga>(1'000'000'000'000)).is_none());
  // 2^63 ns is about 9223372036.85 s, so this is the smallest whole number of seconds that does
  // not fit.
  EXPECT_TRUE(vt::checked_to_chrono(Duration::from_secs(9'223'372'037)).is_none());  // past 2^63 ns
  EXPECT_TRUE(vt::checked_to_chrono<std::chrono::seconds>(Duration::from_secs(UINT64_MAX)).is_none());
  // 2^31 is one more than the largest 32-bit signed count, 2147483647.
  EXPECT_TRUE(vt::checked_to_chrono<std::chrono::duration<std::int32_t>>(Duration::from_secs(1u << 31)).is_none());
}

TEST(Chrono, ClockPointsRoundTrip) {
  const auto steady_before = std::chrono::steady_clock::now();
  const Instant now = Instant::now();
  const auto steady_after = std::chrono::steady_clock::now();
  // The same clock: the reading lies between the two others.
  EXPECT_LE(steady_before, vt::to_chrono(now));
  EXPECT_LE(vt::to_chrono(now), steady_after);
  EXPECT_EQ(vt::from_chrono(vt::to_chrono(now)), now);

  const SystemTime wall = SystemTime::now();
  EXPECT_EQ(vt::from_chrono(vt::to_chrono(wall)), wall);
  EXPECT_EQ(vt::to_chrono(SystemTime::UNIX_EPOCH + Duration(1, 5)).time_since_epoch(), 1'000'000'005ns);
  // Before the epoch the seconds floor and the fraction stays positive.
  const SystemTime before = SystemTime::UNIX_EPOCH - Duration(1, 500'000'000);
  // The time is held as -2 s plus 500000000 ns, which is the expected -1500 ms.
  EXPECT_EQ(vt::to_chrono(before).time_since_epoch(), -1'500ms);
  EXPECT_EQ(vt::from_chrono(vt::to_chrono(before)), before);
  // Both ends lie about 2^63 s from the epoch, far outside a 64-bit count of nanoseconds.
  EXPECT_TRUE(vt::checked_to_chrono(SystemTime::MAX).is_none());
  EXPECT_TRUE(vt::checked_to_chrono(SystemTime::MIN).is_none());
}

TEST(ChronoDeathTest, ConversionsThatDoNotFitPanicAtTheCallersLine) {
  // The call and __LINE__ have to stay on the same source line, since the panic message must name
  // the line of the call. The pattern accepts any column number.
  EXPECT_DEATH(vt::from_chrono(-1s), "chrono_test.cpp:" + std::to_string(__LINE__) +
                                          ":[0-9]+:\ncannot convert a negative or too large "
                                          "std::chrono::duration to Duration");
  EXPECT_DEATH(vt::to_chrono(Duration::MAX), "chrono_test.cpp:" + std::to_string(__LINE__) +
                                                 ":[0-9]+:\noverflow converting Duration to std::chrono::duration");
  EXPECT_DEATH(vt::to_chrono(SystemTime::MAX), "overflow converting SystemTime to std::chrono::system_clock::time_point");
}

}  // namespace
