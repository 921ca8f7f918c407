// Duration: a span of time, whole seconds (64 bits) plus nanoseconds
// (always below one second).
//
//   Duration d = Duration::from_millis(1500);      // 1 s + 500 000 000 ns
//   Duration e = Duration(5, 1'500'000'000);       // the excess carries: 6.5 s
//   Option<Duration> sum = d.checked_add(e);        // None on overflow
//   Duration t = d + e;                             // panics on overflow
//   double s = t.as_secs_f64();                     // 8.0
//
// Arithmetic comes in three flavours: checked_* gives None when the result
// is not representable, saturating_* clamps to ZERO or MAX, and the
// operators panic with a fixed message ("overflow when adding durations",
// ...). Durations are never negative.
#pragma once

#include <compare>
#include <limits>

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/panicking/located.hpp"
#include "vorx/core/panicking/location.hpp"
#include "vorx/core/panicking/panicking.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/core/time/try_from_float_secs_error.hpp"

namespace vorx::core::time {

inline constexpr u32 NANOS_PER_SEC = 1'000'000'000;
inline constexpr u32 NANOS_PER_MILLI = 1'000'000;
inline constexpr u32 NANOS_PER_MICRO = 1'000;
inline constexpr u64 MILLIS_PER_SEC = 1'000;
inline constexpr u64 MICROS_PER_SEC = 1'000'000;

class Duration {
 public:
  // A zero-length span.
  constexpr Duration() noexcept : secs_(0), nanos_(0) {}

  // `secs` seconds plus `nanos` nanoseconds; whole seconds in `nanos` carry
  // into the seconds. Panics with "overflow in Duration::new" when the
  // seconds overflow.
  constexpr Duration(u64 secs, u32 nanos, panicking::Location loc = panicking::Location::caller())
      : secs_(secs), nanos_(nanos) {
    if (nanos >= NANOS_PER_SEC) {
      if (__builtin_add_overflow(secs, nanos / NANOS_PER_SEC, &secs_))
        panicking::panic("overflow in Duration::new", loc);
      nanos_ = nanos % NANOS_PER_SEC;
    }
  }

  static const Duration ZERO;
  static const Duration MAX;  // 2^64 - 1 s + 999 999 999 ns
  static const Duration SECOND;
  static const Duration MILLISECOND;
  static const Duration MICROSECOND;
  static const Duration NANOSECOND;

  static constexpr Duration from_secs(u64 secs) noexcept { return Duration(Parts{}, secs, 0); }
  static constexpr Duration from_millis(u64 millis) noexcept {
    return Duration(Parts{}, millis / MILLIS_PER_SEC,
                    static_cast<u32>(millis % MILLIS_PER_SEC) * NANOS_PER_MILLI);
  }
  static constexpr Duration from_micros(u64 micros) noexcept {
    return Duration(Parts{}, micros / MICROS_PER_SEC,
                    static_cast<u32>(micros % MICROS_PER_SEC) * NANOS_PER_MICRO);
  }
  static constexpr Duration from_nanos(u64 nanos) noexcept {
    return Duration(Parts{}, nanos / NANOS_PER_SEC, static_cast<u32>(nanos % NANOS_PER_SEC));
  }
  // Whole minutes, hours, days and weeks; each panics with
  // "overflow in Duration::from_mins" (and so on) beyond MAX.
  static constexpr Duration from_mins(u64 mins,
                                      panicking::Location loc = panicking::Location::caller()) {
    return from_multiple(mins, 60, "overflow in Duration::from_mins", loc);
  }
  static constexpr Duration from_hours(u64 hours,
                                       panicking::Location loc = panicking::Location::caller()) {
    return from_multiple(hours, 60 * 60, "overflow in Duration::from_hours", loc);
  }
  static constexpr Duration from_days(u64 days,
                                      panicking::Location loc = panicking::Location::caller()) {
    return from_multiple(days, 24 * 60 * 60, "overflow in Duration::from_days", loc);
  }
  static constexpr Duration from_weeks(u64 weeks,
                                       panicking::Location loc = panicking::Location::caller()) {
    return from_multiple(weeks, 7 * 24 * 60 * 60, "overflow in Duration::from_weeks", loc);
  }

  // Seconds as a float, rounded to the nearest nanosecond (ties to even).
  // The try_ forms report a negative, infinite, NaN or too large (2^64 s or
  // more) value; the others panic with that error's description.
  VORX_API static Result<Duration, TryFromFloatSecsError> try_from_secs_f64(double secs) noexcept;
  VORX_API static Result<Duration, TryFromFloatSecsError> try_from_secs_f32(float secs) noexcept;
  VORX_API static Duration from_secs_f64(double secs,
                                         panicking::Location loc = panicking::Location::caller());
  VORX_API static Duration from_secs_f32(float secs,
                                         panicking::Location loc = panicking::Location::caller());

  constexpr bool is_zero() const noexcept { return secs_ == 0 && nanos_ == 0; }
  // Whole seconds; the fraction is subsec_*.
  constexpr u64 as_secs() const noexcept { return secs_; }
  constexpr u32 subsec_millis() const noexcept { return nanos_ / NANOS_PER_MILLI; }
  constexpr u32 subsec_micros() const noexcept { return nanos_ / NANOS_PER_MICRO; }
  constexpr u32 subsec_nanos() const noexcept { return nanos_; }
  // The whole span in one unit, truncated.
  constexpr u128 as_millis() const noexcept {
    return u128(secs_) * MILLIS_PER_SEC + nanos_ / NANOS_PER_MILLI;
  }
  constexpr u128 as_micros() const noexcept {
    return u128(secs_) * MICROS_PER_SEC + nanos_ / NANOS_PER_MICRO;
  }
  constexpr u128 as_nanos() const noexcept { return u128(secs_) * NANOS_PER_SEC + nanos_; }
  constexpr double as_secs_f64() const noexcept {
    return static_cast<double>(secs_) + static_cast<double>(nanos_) / NANOS_PER_SEC;
  }
  constexpr float as_secs_f32() const noexcept {
    return static_cast<float>(secs_) + static_cast<float>(nanos_) / static_cast<float>(NANOS_PER_SEC);
  }
  constexpr double as_millis_f64() const noexcept {
    return static_cast<double>(secs_) * static_cast<double>(MILLIS_PER_SEC) +
           static_cast<double>(nanos_) / NANOS_PER_MILLI;
  }
  constexpr float as_millis_f32() const noexcept {
    return static_cast<float>(secs_) * static_cast<float>(MILLIS_PER_SEC) +
           static_cast<float>(nanos_) / static_cast<float>(NANOS_PER_MILLI);
  }

  constexpr Option<Duration> checked_add(Duration rhs) const noexcept {
    u64 secs;
    if (__builtin_add_overflow(secs_, rhs.secs_, &secs)) return None;
    u32 nanos = nanos_ + rhs.nanos_;
    if (nanos >= NANOS_PER_SEC) {
      nanos -= NANOS_PER_SEC;
      if (__builtin_add_overflow(secs, u64{1}, &secs)) return None;
    }
    return Some(Duration(Parts{}, secs, nanos));
  }
  constexpr Option<Duration> checked_sub(Duration rhs) const noexcept {
    u64 secs;
    if (__builtin_sub_overflow(secs_, rhs.secs_, &secs)) return None;
    u32 nanos;
    if (nanos_ >= rhs.nanos_) {
      nanos = nanos_ - rhs.nanos_;
    } else {
      if (secs == 0) return None;
      --secs;
      nanos = nanos_ + NANOS_PER_SEC - rhs.nanos_;
    }
    return Some(Duration(Parts{}, secs, nanos));
  }
  constexpr Option<Duration> checked_mul(u32 rhs) const noexcept {
    // Below 10^9 * 2^32 < 2^63: the nanosecond product cannot overflow.
    const u64 total_nanos = u64{nanos_} * rhs;
    u64 secs;
    if (__builtin_mul_overflow(secs_, u64{rhs}, &secs)) return None;
    if (__builtin_add_overflow(secs, total_nanos / NANOS_PER_SEC, &secs)) return None;
    return Some(Duration(Parts{}, secs, static_cast<u32>(total_nanos % NANOS_PER_SEC)));
  }
  constexpr Option<Duration> checked_div(u32 rhs) const noexcept {
    if (rhs == 0) return None;
    const u64 secs = secs_ / rhs;
    const u64 carry = secs_ - secs * rhs;
    const u64 extra_nanos = carry * NANOS_PER_SEC / rhs;
    return Some(Duration(Parts{}, secs, nanos_ / rhs + static_cast<u32>(extra_nanos)));
  }

  constexpr Duration saturating_add(Duration rhs) const noexcept {
    return checked_add(rhs).unwrap_or(max_value());
  }
  constexpr Duration saturating_sub(Duration rhs) const noexcept {
    return checked_sub(rhs).unwrap_or(Duration());
  }
  constexpr Duration saturating_mul(u32 rhs) const noexcept {
    return checked_mul(rhs).unwrap_or(max_value());
  }
  // The distance between two spans, whichever is longer.
  constexpr Duration abs_diff(Duration other) const noexcept {
    return *this > other ? *this - other : other - *this;
  }

  // Float scaling; each panics like from_secs_f64 when the result is not a
  // Duration.
  VORX_API Duration mul_f64(double rhs, panicking::Location loc = panicking::Location::caller()) const;
  VORX_API Duration mul_f32(float rhs, panicking::Location loc = panicking::Location::caller()) const;
  VORX_API Duration div_f64(double rhs, panicking::Location loc = panicking::Location::caller()) const;
  VORX_API Duration div_f32(float rhs, panicking::Location loc = panicking::Location::caller()) const;
  // The ratio of two spans.
  constexpr double div_duration_f64(Duration rhs) const noexcept {
    return total_nanos_f64() / rhs.total_nanos_f64();
  }
  constexpr float div_duration_f32(Duration rhs) const noexcept {
    return (static_cast<float>(secs_) * static_cast<float>(NANOS_PER_SEC) + static_cast<float>(nanos_)) /
           (static_cast<float>(rhs.secs_) * static_cast<float>(NANOS_PER_SEC) +
            static_cast<float>(rhs.nanos_));
  }

  // Panicking arithmetic. The right operand (the scalar of `n * d`) carries
  // the caller's location, so an overflow reports the line of the
  // expression; the checked forms return None instead.
  using Operand = panicking::Located<Duration>;
  using Scalar = panicking::Located<u32>;
  friend constexpr Duration operator+(Duration a, Operand b) {
    if (auto r = a.checked_add(b.value)) return *r;
    panicking::panic("overflow when adding durations", b.location());
  }
  friend constexpr Duration operator-(Duration a, Operand b) {
    if (auto r = a.checked_sub(b.value)) return *r;
    panicking::panic("overflow when subtracting durations", b.location());
  }
  friend constexpr Duration operator*(Duration a, Scalar b) {
    if (auto r = a.checked_mul(b.value)) return *r;
    panicking::panic("overflow when multiplying duration by scalar", b.location());
  }
  friend constexpr Duration operator*(Scalar a, Duration b) { return b * a; }
  friend constexpr Duration operator/(Duration a, Scalar b) {
    if (auto r = a.checked_div(b.value)) return *r;
    panicking::panic("divide by zero error when dividing duration by scalar", b.location());
  }
  constexpr Duration& operator+=(Operand rhs) { return *this = *this + rhs; }
  constexpr Duration& operator-=(Operand rhs) { return *this = *this - rhs; }
  constexpr Duration& operator*=(Scalar rhs) { return *this = *this * rhs; }
  constexpr Duration& operator/=(Scalar rhs) { return *this = *this / rhs; }

  // Seconds first, then nanoseconds.
  friend constexpr auto operator<=>(const Duration&, const Duration&) noexcept = default;
  friend constexpr bool operator==(const Duration&, const Duration&) noexcept = default;

 private:
  struct Parts {};
  // The caller keeps nanos below one second.
  constexpr Duration(Parts, u64 secs, u32 nanos) noexcept : secs_(secs), nanos_(nanos) {}

  static constexpr Duration max_value() noexcept {
    return Duration(Parts{}, std::numeric_limits<u64>::max(), NANOS_PER_SEC - 1);
  }
  static constexpr Duration from_multiple(u64 count, u64 secs_each, const char* overflow,
                                          const panicking::Location& loc) {
    u64 secs;
    if (__builtin_mul_overflow(count, secs_each, &secs)) panicking::panic(overflow, loc);
    return Duration(Parts{}, secs, 0);
  }
  constexpr double total_nanos_f64() const noexcept {
    return static_cast<double>(secs_) * static_cast<double>(NANOS_PER_SEC) + static_cast<double>(nanos_);
  }

  u64 secs_;
  u32 nanos_;
};

inline constexpr Duration Duration::ZERO = Duration();
inline constexpr Duration Duration::MAX = Duration::max_value();
inline constexpr Duration Duration::SECOND = Duration::from_secs(1);
inline constexpr Duration Duration::MILLISECOND = Duration::from_millis(1);
inline constexpr Duration Duration::MICROSECOND = Duration::from_micros(1);
inline constexpr Duration Duration::NANOSECOND = Duration::from_nanos(1);

}  // namespace vorx::core::time

namespace vorx::core::fmt {
// "1.5s", "20ms", "1.000000123s"; precision, "+", width and alignment apply.
template <>
struct Debug<time::Duration> {
  VORX_API static Result fmt(const time::Duration& d, Formatter& f);
};
}  // namespace vorx::core::fmt
