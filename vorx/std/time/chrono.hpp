// Conversions between the time types and std::chrono.
//
//   #include "vorx/std/time/chrono.hpp"
//   using namespace std::chrono_literals;
//
//   Duration d = vorx::time::from_chrono(250ms);            // panics on a negative span
//   auto ns = vorx::time::to_chrono(d);                       // std::chrono::nanoseconds
//   auto ms = vorx::time::to_chrono<std::chrono::milliseconds>(d);   // truncated
//   Option<Duration> maybe = vorx::time::checked_from_chrono(-1s);   // None
//   std::chrono::steady_clock::time_point t = vorx::time::to_chrono(Instant::now());
//   std::chrono::system_clock::time_point w = vorx::time::to_chrono(SystemTime::now());
//
// A Duration is never negative and reaches 2^64 s, a chrono duration is
// signed and as wide as its representation: the checked forms give None
// where the value has no counterpart, the others panic at the caller's
// line. Integer counts convert exactly (a finer target truncates toward
// zero); floating counts round to the nearest nanosecond. Instant reads the
// clock of std::chrono::steady_clock (CLOCK_MONOTONIC) and SystemTime that of
// std::chrono::system_clock (CLOCK_REALTIME), so their points convert both
// ways.
//
// This header is optional and the only one that brings in <chrono>; the
// library's own sources never include it.
#pragma once

#include <chrono>
#include <limits>
#include <ratio>
#include <type_traits>

#include "vorx/core/option/option.hpp"
#include "vorx/core/panicking/location.hpp"
#include "vorx/core/panicking/panicking.hpp"
#include "vorx/std/time/duration.hpp"
#include "vorx/std/time/instant.hpp"
#include "vorx/std/time/system_time.hpp"

namespace vorx::time {

namespace internal {

using vorx::u128;
using core::time::NANOS_PER_SEC;

// `value * Num / Den` when it fits below `limit`.
template <class Ratio>
constexpr core::Option<u128> scale(u128 value, u128 limit) noexcept {
  u128 product;
  if (__builtin_mul_overflow(value, static_cast<u128>(Ratio::num), &product)) return core::None;
  const u128 scaled = product / static_cast<u128>(Ratio::den);
  if (scaled > limit) return core::None;
  return core::Some(scaled);
}

// A clock reading as a point of Clock (an integer count of at least
// one tick a second), and back.
template <class Clock>
constexpr typename Clock::rep ticks_per_sec() noexcept {
  using D = typename Clock::duration;
  static_assert(std::is_integral_v<typename D::rep> && D::period::num == 1,
                "a clock that counts whole fractions of a second");
  return std::chrono::duration_cast<D>(std::chrono::seconds(1)).count();
}
template <class Clock>
constexpr core::Option<typename Clock::time_point> to_clock(const sys::time::Timespec& t) noexcept {
  using D = typename Clock::duration;
  using Rep = typename D::rep;
  Rep count;
  if (__builtin_mul_overflow(static_cast<Rep>(t.tv_sec()), ticks_per_sec<Clock>(), &count)) return core::None;
  const Rep sub = std::chrono::duration_cast<D>(std::chrono::nanoseconds(t.tv_nsec())).count();
  if (__builtin_add_overflow(count, sub, &count)) return core::None;
  return core::Some(typename Clock::time_point(D(count)));
}
template <class Clock>
constexpr sys::time::Timespec from_clock(typename Clock::time_point p) noexcept {
  using D = typename Clock::duration;
  using Rep = typename D::rep;
  constexpr Rep PER_SEC = ticks_per_sec<Clock>();
  const Rep count = p.time_since_epoch().count();
  Rep secs = count / PER_SEC;
  Rep sub = count % PER_SEC;
  if (sub < 0) {  // before the epoch: the seconds floor, the fraction stays positive
    sub += PER_SEC;
    --secs;
  }
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(D(sub)).count();
  return sys::time::Timespec(static_cast<i64>(secs), static_cast<u32>(nanos));
}

template <class T>
struct IsChronoDuration : std::false_type {};
template <class Rep, class Period>
struct IsChronoDuration<std::chrono::duration<Rep, Period>> : std::true_type {};

}  // namespace internal

// The span as a chrono duration of type `To`, or None when it does not fit.
template <class To = std::chrono::nanoseconds>
  requires internal::IsChronoDuration<To>::value
constexpr core::Option<To> checked_to_chrono(Duration d) noexcept {
  using Rep = typename To::rep;
  if constexpr (std::is_floating_point_v<Rep>) {
    const std::chrono::duration<long double> secs(static_cast<long double>(d.as_secs()) +
                                                  static_cast<long double>(d.subsec_nanos()) / 1e9L);
    return core::Some(std::chrono::duration_cast<To>(secs));
  } else {
    using namespace internal;
    const u128 nanos = static_cast<u128>(d.as_secs()) * NANOS_PER_SEC + d.subsec_nanos();
    const auto count = scale<std::ratio_divide<std::nano, typename To::period>>(
        nanos, static_cast<u128>(std::numeric_limits<Rep>::max()));
    if (count.is_none()) return core::None;
    return core::Some(To(static_cast<Rep>(*count)));
  }
}

// The span as a chrono duration of type `To`; panics with "overflow
// converting Duration to std::chrono::duration" when it does not fit.
template <class To = std::chrono::nanoseconds>
  requires internal::IsChronoDuration<To>::value
constexpr To to_chrono(Duration d, core::panicking::Location loc = core::panicking::Location::caller()) {
  if (auto r = checked_to_chrono<To>(d)) return *r;
  core::panicking::panic("overflow converting Duration to std::chrono::duration", loc);
}

// The chrono duration as a Duration, or None when it is negative (or NaN)
// or beyond Duration::MAX.
template <class Rep, class Period>
constexpr core::Option<Duration> checked_from_chrono(std::chrono::duration<Rep, Period> d) noexcept {
  if constexpr (std::is_floating_point_v<Rep>) {
    const double secs = std::chrono::duration_cast<std::chrono::duration<double>>(d).count();
    return Duration::try_from_secs_f64(secs).ok();
  } else {
    using namespace internal;
    if (d.count() < 0) return core::None;
    constexpr u128 MAX_NANOS = static_cast<u128>(std::numeric_limits<u64>::max()) * NANOS_PER_SEC +
                               (NANOS_PER_SEC - 1);
    const auto nanos =
        scale<std::ratio_divide<Period, std::nano>>(static_cast<u128>(d.count()), MAX_NANOS);
    if (nanos.is_none()) return core::None;
    return core::Some(Duration(static_cast<u64>(*nanos / NANOS_PER_SEC),
                               static_cast<u32>(*nanos % NANOS_PER_SEC)));
  }
}

// The chrono duration as a Duration; panics with "cannot convert a negative
// or too large std::chrono::duration to Duration" where there is none.
template <class Rep, class Period>
constexpr Duration from_chrono(std::chrono::duration<Rep, Period> d,
                               core::panicking::Location loc = core::panicking::Location::caller()) {
  if (auto r = checked_from_chrono(d)) return *r;
  core::panicking::panic("cannot convert a negative or too large std::chrono::duration to Duration", loc);
}

// The point on std::chrono::steady_clock, or None beyond its range (64-bit
// nanoseconds: about 292 years from boot).
inline core::Option<std::chrono::steady_clock::time_point> checked_to_chrono(Instant i) noexcept {
  return internal::to_clock<std::chrono::steady_clock>(i.as_timespec());
}
inline std::chrono::steady_clock::time_point to_chrono(
    Instant i, core::panicking::Location loc = core::panicking::Location::caller()) {
  if (auto r = checked_to_chrono(i)) return *r;
  core::panicking::panic("overflow converting Instant to std::chrono::steady_clock::time_point", loc);
}
inline Instant from_chrono(std::chrono::steady_clock::time_point t) noexcept {
  return Instant::from_timespec(internal::from_clock<std::chrono::steady_clock>(t));
}

// The point on std::chrono::system_clock (time since the Unix epoch), cut to
// that clock's resolution, or None beyond its range (libstdc++ counts 64-bit
// nanoseconds: about the years 1678 to 2262).
inline core::Option<std::chrono::system_clock::time_point> checked_to_chrono(SystemTime t) noexcept {
  return internal::to_clock<std::chrono::system_clock>(t.as_timespec());
}
inline std::chrono::system_clock::time_point to_chrono(
    SystemTime t, core::panicking::Location loc = core::panicking::Location::caller()) {
  if (auto r = checked_to_chrono(t)) return *r;
  core::panicking::panic("overflow converting SystemTime to std::chrono::system_clock::time_point", loc);
}
inline SystemTime from_chrono(std::chrono::system_clock::time_point t) noexcept {
  return SystemTime::from_timespec(internal::from_clock<std::chrono::system_clock>(t));
}

}  // namespace vorx::time
