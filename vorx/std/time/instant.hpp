// Instant: a point on the monotonic clock, for measuring elapsed time.
//
//   Instant start = Instant::now();
//   work();
//   Duration took = start.elapsed();
//
// The clock never goes backwards, so later readings compare greater or
// equal; differences that would be negative come out as zero. Adding or
// subtracting a Duration panics when the result cannot be represented (the
// checked forms give None instead).
#pragma once

#include <compare>

#include "vorx/core/option/option.hpp"
#include "vorx/core/panicking/panicking.hpp"
#include "vorx/std/sys/time/timespec.hpp"
#include "vorx/std/time/duration.hpp"

namespace vorx::time {

class Instant {
 public:
  static Instant now() { return Instant(sys::time::Timespec::now(sys::time::MONOTONIC_CLOCK)); }

  // self - earlier; zero when `earlier` is in fact later.
  Duration duration_since(Instant earlier) const {
    return checked_duration_since(earlier).unwrap_or(Duration::ZERO);
  }
  // self - earlier; None when `earlier` is later.
  core::Option<Duration> checked_duration_since(Instant earlier) const {
    return t_.sub_timespec(earlier.t_).ok();
  }
  Duration saturating_duration_since(Instant earlier) const { return duration_since(earlier); }
  // The time since this instant, zero if it lies in the future.
  Duration elapsed() const { return now() - *this; }

  core::Option<Instant> checked_add(Duration d) const noexcept {
    return t_.checked_add_duration(d).map([](sys::time::Timespec t) { return Instant(t); });
  }
  core::Option<Instant> checked_sub(Duration d) const noexcept {
    return t_.checked_sub_duration(d).map([](sys::time::Timespec t) { return Instant(t); });
  }

  // The Duration operand carries the caller's location (see
  // Duration::Operand), so an overflow reports the user's line.
  friend Instant operator+(Instant i, Duration::Operand d) {
    if (auto r = i.checked_add(d.value)) return *r;
    core::panicking::panic("overflow when adding duration to instant", d.location());
  }
  friend Instant operator-(Instant i, Duration::Operand d) {
    if (auto r = i.checked_sub(d.value)) return *r;
    core::panicking::panic("overflow when subtracting duration from instant", d.location());
  }
  friend Duration operator-(Instant a, Instant b) { return a.duration_since(b); }
  Instant& operator+=(Duration::Operand d) { return *this = *this + d; }
  Instant& operator-=(Duration::Operand d) { return *this = *this - d; }

  friend auto operator<=>(const Instant&, const Instant&) noexcept = default;
  friend bool operator==(const Instant&, const Instant&) noexcept = default;

  // The clock reading (for Debug, and for code that talks to the kernel).
  const sys::time::Timespec& as_timespec() const noexcept { return t_; }
  static constexpr Instant from_timespec(sys::time::Timespec t) noexcept { return Instant(t); }

 private:
  explicit constexpr Instant(sys::time::Timespec t) noexcept : t_(t) {}
  sys::time::Timespec t_;
};

}  // namespace vorx::time

namespace vorx::core::fmt {
// Instant { tv_sec: 1234, tv_nsec: 5678 }
template <>
struct Debug<vorx::time::Instant> {
  VORX_API static Result fmt(const vorx::time::Instant& i, Formatter& f);
};
}  // namespace vorx::core::fmt
