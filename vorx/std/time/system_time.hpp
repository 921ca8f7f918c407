// SystemTime: a point on the wall clock (CLOCK_REALTIME), which may jump
// either way, so differences are results that can fail.
//
//   auto since = SystemTime::now().duration_since(SystemTime::UNIX_EPOCH);
//   if (since.is_ok()) log(since->as_secs());
//
// Values run from MIN {-2^63 s, 0 ns} to MAX {2^63 - 1 s, 999 999 999 ns}.
#pragma once

#include <compare>

#include "vorx/core/option/option.hpp"
#include "vorx/core/panicking/panicking.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/std/sys/time/timespec.hpp"
#include "vorx/std/time/duration.hpp"
#include "vorx/std/time/system_time_error.hpp"

namespace vorx::time {

class SystemTime {
 public:
  static const SystemTime UNIX_EPOCH;
  static const SystemTime MAX;
  static const SystemTime MIN;

  static SystemTime now() { return SystemTime(sys::time::Timespec::now(sys::time::REALTIME_CLOCK)); }

  // self - earlier, or an error holding earlier - self when `earlier` is
  // later.
  core::Result<Duration, SystemTimeError> duration_since(SystemTime earlier) const {
    auto r = t_.sub_timespec(earlier.t_);
    if (r.is_err()) return core::Err(SystemTimeError(r.error()));
    return core::Ok(r.value());
  }
  // self - earlier, zero when `earlier` is later.
  Duration saturating_duration_since(SystemTime earlier) const {
    return t_.sub_timespec(earlier.t_).ok().unwrap_or(Duration::ZERO);
  }
  // now() - self, or an error when self lies in the future.
  core::Result<Duration, SystemTimeError> elapsed() const { return now().duration_since(*this); }

  core::Option<SystemTime> checked_add(Duration d) const noexcept {
    return t_.checked_add_duration(d).map([](sys::time::Timespec t) { return SystemTime(t); });
  }
  core::Option<SystemTime> checked_sub(Duration d) const noexcept {
    return t_.checked_sub_duration(d).map([](sys::time::Timespec t) { return SystemTime(t); });
  }
  // Clamped to MAX / MIN.
  SystemTime saturating_add(Duration d) const noexcept { return checked_add(d).unwrap_or(MAX); }
  SystemTime saturating_sub(Duration d) const noexcept { return checked_sub(d).unwrap_or(MIN); }

  // The Duration operand carries the caller's location (see
  // Duration::Operand), so an overflow reports the user's line.
  friend SystemTime operator+(SystemTime t, Duration::Operand d) {
    if (auto r = t.checked_add(d.value)) return *r;
    core::panicking::panic("overflow when adding duration to `SystemTime`", d.location());
  }
  friend SystemTime operator-(SystemTime t, Duration::Operand d) {
    if (auto r = t.checked_sub(d.value)) return *r;
    core::panicking::panic("overflow when subtracting duration from `SystemTime`", d.location());
  }
  SystemTime& operator+=(Duration::Operand d) { return *this = *this + d; }
  SystemTime& operator-=(Duration::Operand d) { return *this = *this - d; }

  friend auto operator<=>(const SystemTime&, const SystemTime&) noexcept = default;
  friend bool operator==(const SystemTime&, const SystemTime&) noexcept = default;

  const sys::time::Timespec& as_timespec() const noexcept { return t_; }
  static constexpr SystemTime from_timespec(sys::time::Timespec t) noexcept { return SystemTime(t); }

 private:
  explicit constexpr SystemTime(sys::time::Timespec t) noexcept : t_(t) {}
  sys::time::Timespec t_;
};

inline constexpr SystemTime SystemTime::UNIX_EPOCH{sys::time::Timespec(0, 0)};
inline constexpr SystemTime SystemTime::MAX{
    sys::time::Timespec(INT64_MAX, core::time::NANOS_PER_SEC - 1)};
inline constexpr SystemTime SystemTime::MIN{sys::time::Timespec(INT64_MIN, 0)};

// The Unix epoch, 1970-01-01 00:00:00 UTC.
inline constexpr SystemTime UNIX_EPOCH = SystemTime::UNIX_EPOCH;

}  // namespace vorx::time

namespace vorx::core::fmt {
// SystemTime { tv_sec: 1234, tv_nsec: 5678 }
template <>
struct Debug<vorx::time::SystemTime> {
  VORX_API static Result fmt(const vorx::time::SystemTime& t, Formatter& f);
};
}  // namespace vorx::core::fmt
