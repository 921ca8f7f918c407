// Timespec: a point on a system clock, seconds (signed) and nanoseconds
// (0 to 999 999 999), ordered by seconds then nanoseconds. Instant and
// SystemTime are each one of these.
#pragma once

#include <compare>

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/core/time/duration.hpp"

namespace vorx::sys::time {

using core::time::Duration;

// The clocks Timespec::now reads, by the kernel's numbers (timespec.cpp
// checks them against the C library's).
inline constexpr int REALTIME_CLOCK = 0;
inline constexpr int MONOTONIC_CLOCK = 1;

namespace internal {
// The clock gave a nanosecond field out of range: panics as unwrapping the
// error would.
[[noreturn]] VORX_API VORX_COLD void clock_gave_invalid_timestamp();
}  // namespace internal

class Timespec {
 public:
  // The caller keeps `nsec` below one second.
  constexpr Timespec(i64 sec, u32 nsec) noexcept : tv_sec_(sec), tv_nsec_(nsec) {}

  // Reads `clock` (a clockid_t, such as MONOTONIC_CLOCK); a failure is a
  // panic (the clocks used here cannot fail) with the OS error, as
  // unwrapping it would.
  VORX_API static Timespec now(int clock);

  constexpr i64 tv_sec() const noexcept { return tv_sec_; }
  constexpr u32 tv_nsec() const noexcept { return tv_nsec_; }

  // *this - other when *this is not earlier; otherwise the error holds
  // other - *this.
  constexpr core::Result<Duration, Duration> sub_timespec(const Timespec& other) const {
    if (*this < other) {
      // Swapped: the magnitude is the same computation the other way round.
      return core::Err(other.sub_timespec(*this).value());
    }
    // Two's-complement wrapping gives the exact difference of two i64
    // values as long as it is not negative, which holds here.
    u64 secs = static_cast<u64>(tv_sec_) - static_cast<u64>(other.tv_sec_);
    u32 nsec;
    if (tv_nsec_ >= other.tv_nsec_) {
      nsec = tv_nsec_ - other.tv_nsec_;
    } else {
      secs -= 1;
      nsec = tv_nsec_ + core::time::NANOS_PER_SEC - other.tv_nsec_;
    }
    return core::Ok(Duration(secs, nsec));
  }

  constexpr core::Option<Timespec> checked_add_duration(const Duration& d) const noexcept {
    i64 secs;
    if (add_unsigned_overflows(tv_sec_, d.as_secs(), &secs)) return core::None;
    u32 nsec = tv_nsec_ + d.subsec_nanos();
    if (nsec >= core::time::NANOS_PER_SEC) {
      nsec -= core::time::NANOS_PER_SEC;
      if (__builtin_add_overflow(secs, i64{1}, &secs)) return core::None;
    }
    return core::Some(Timespec(secs, nsec));
  }

  constexpr core::Option<Timespec> checked_sub_duration(const Duration& d) const noexcept {
    i64 secs;
    if (sub_unsigned_overflows(tv_sec_, d.as_secs(), &secs)) return core::None;
    i64 nsec = i64{tv_nsec_} - i64{d.subsec_nanos()};
    if (nsec < 0) {
      nsec += core::time::NANOS_PER_SEC;
      if (__builtin_sub_overflow(secs, i64{1}, &secs)) return core::None;
    }
    return core::Some(Timespec(secs, static_cast<u32>(nsec)));
  }

  friend constexpr auto operator<=>(const Timespec&, const Timespec&) noexcept = default;
  friend constexpr bool operator==(const Timespec&, const Timespec&) noexcept = default;

 private:
  // a + b for a signed a and an unsigned b, reporting overflow.
  static constexpr bool add_unsigned_overflows(i64 a, u64 b, i64* out) noexcept {
    const u64 sum = static_cast<u64>(a) + b;
    *out = static_cast<i64>(sum);
    // Overflow exactly when the true sum exceeds i64's maximum: b is more
    // than the room left above a.
    return b > static_cast<u64>(INT64_MAX) - static_cast<u64>(a);
  }
  static constexpr bool sub_unsigned_overflows(i64 a, u64 b, i64* out) noexcept {
    const u64 diff = static_cast<u64>(a) - b;
    *out = static_cast<i64>(diff);
    // The room below a, down to i64's minimum, is a - INT64_MIN.
    return b > static_cast<u64>(a) - static_cast<u64>(INT64_MIN);
  }

  i64 tv_sec_;
  u32 tv_nsec_;
};

}  // namespace vorx::sys::time
