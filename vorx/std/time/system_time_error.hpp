// SystemTimeError: SystemTime::duration_since was given a later time; the
// error holds by how much.
#pragma once

#include "vorx/std/time/duration.hpp"

namespace vorx::time {

class SystemTimeError {
 public:
  explicit constexpr SystemTimeError(Duration later_by) noexcept : later_by_(later_by) {}
  // How much later the given time was.
  constexpr Duration duration() const noexcept { return later_by_; }

  friend constexpr bool operator==(const SystemTimeError&, const SystemTimeError&) noexcept = default;

 private:
  Duration later_by_;
};

}  // namespace vorx::time

namespace vorx::core::fmt {
// "second time provided was later than self", not padded.
template <>
struct Display<vorx::time::SystemTimeError> {
  VORX_API static Result fmt(const vorx::time::SystemTimeError& e, Formatter& f);
};
// SystemTimeError(1.5s)
template <>
struct Debug<vorx::time::SystemTimeError> {
  VORX_API static Result fmt(const vorx::time::SystemTimeError& e, Formatter& f);
};
}  // namespace vorx::core::fmt
