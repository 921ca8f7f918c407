// WaitTimeoutResult: whether a timed condition-variable wait ran out of time.
#pragma once

#include "vorx/core/fmt/builders.hpp"
#include "vorx/core/fmt/builtin.hpp"
#include "vorx/core/fmt/formatter.hpp"

namespace vorx::sync {

class WaitTimeoutResult {
 public:
  explicit constexpr WaitTimeoutResult(bool timed_out) noexcept : timed_out_(timed_out) {}

  // The wait ended because the time ran out (for the `_while` forms: with
  // the condition still holding).
  constexpr bool timed_out() const noexcept { return timed_out_; }

  // "WaitTimeoutResult(false)"
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const {
    return f.debug_tuple("WaitTimeoutResult").field(timed_out_).finish();
  }

  friend constexpr bool operator==(WaitTimeoutResult, WaitTimeoutResult) noexcept = default;

 private:
  bool timed_out_;
};

}  // namespace vorx::sync
