// TryFromFloatSecsError: why a number of seconds given as a float could not
// become a Duration.
//
//   auto d = Duration::try_from_secs_f64(-1.0);
//   if (d.is_err()) use(d.error().description());
//   // "cannot convert float seconds to Duration: value is negative"
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/fmt/fwd.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::core::time {

class TryFromFloatSecsError {
 public:
  enum class Kind : u8 {
    // The value was below zero (-0.0 is not: it converts to zero).
    Negative,
    // The value was infinite, NaN, or 2^64 seconds or more.
    OverflowOrNan,
  };

  explicit constexpr TryFromFloatSecsError(Kind kind) noexcept : kind_(kind) {}

  constexpr Kind kind() const noexcept { return kind_; }

  // The text that Display writes (padded like any text).
  constexpr Str description() const noexcept {
    return kind_ == Kind::Negative
               ? Str("cannot convert float seconds to Duration: value is negative")
               : Str("cannot convert float seconds to Duration: value is either too big or NaN");
  }

  friend constexpr bool operator==(TryFromFloatSecsError, TryFromFloatSecsError) noexcept = default;

 private:
  Kind kind_;
};

}  // namespace vorx::core::time

namespace vorx::core::fmt {
// The description, padded like any text.
template <>
struct Display<time::TryFromFloatSecsError> {
  VORX_API static Result fmt(const time::TryFromFloatSecsError& e, Formatter& f);
};
// TryFromFloatSecsError { kind: Negative }
template <>
struct Debug<time::TryFromFloatSecsError> {
  VORX_API static Result fmt(const time::TryFromFloatSecsError& e, Formatter& f);
};
}  // namespace vorx::core::fmt
