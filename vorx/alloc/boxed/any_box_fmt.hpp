// Debug of AnyBox: "Any { .. }", whatever it holds (its type is not known
// here). Lets Result<T, AnyBox>, what a join or a catch returns, be
// unwrapped.
#pragma once

#include "vorx/alloc/boxed/any_box.hpp"
#include "vorx/core/fmt/builders.hpp"
#include "vorx/core/fmt/formatter.hpp"

namespace vorx::core::fmt {

template <>
struct Debug<alloc::AnyBox> {
  static Result fmt(const alloc::AnyBox&, Formatter& f) { return f.debug_struct("Any").finish_non_exhaustive(); }
};

}  // namespace vorx::core::fmt
