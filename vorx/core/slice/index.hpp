// Index: a position together with the place that asked for it.
//
//   T& operator[](core::Index i) { ... panic_bounds_check(i.value, len, i.location); }
//
// The parameter type of the checked subscript operators of Slice and Vec. An
// operator cannot take a defaulted location argument of its own, but the
// implicit conversion from an integer can: `v[7]` builds an Index at the
// caller's line, so a failed bounds check reports the user's code, not this
// library's header. The location is a constant, used only on the failure
// path, and costs nothing on the checked access.
#pragma once

#include "vorx/core/base/types.hpp"
#include "vorx/core/panicking/location.hpp"

namespace vorx::core {

struct Index {
  usize value;
  panicking::Location location;

  constexpr Index(usize index, panicking::Location caller = panicking::Location::caller()) noexcept
      : value(index), location(caller) {}
};

}  // namespace vorx::core
