// Located<T>: a value together with the place in the caller's code that
// passed it.
//
//   friend Duration operator+(Duration a, Located<Duration> b);   // a + b
//   T& operator[](Located<usize> i);                               // v[i]
//
// An operator cannot take a defaulted location argument of its own, but the
// implicit conversion to its operand's type can: `a + b` and `v[7]` build
// the Located at the caller's line, so a panic in the operator reports the
// user's code rather than this library's header. The location is a
// constant, used only on the failure path; on the success path it costs
// nothing once the operator is inlined.
#pragma once

#include "vorx/core/panicking/location.hpp"

namespace vorx::core::panicking {

template <class T>
struct Located {
  T value;
  SourceLocation where;

  constexpr Located(T v, SourceLocation caller = SourceLocation::current()) noexcept
      : value(v), where(caller) {}
  constexpr Location location() const noexcept { return Location::caller(where); }
};

}  // namespace vorx::core::panicking
