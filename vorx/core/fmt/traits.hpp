// The definitions that go with the trait declarations of fwd.hpp: the
// member-function form of Display and Debug, and the type-erased call that an
// argument slot stores.
#pragma once

#include "vorx/core/fmt/fwd.hpp"
#include "vorx/core/result/result.hpp"

namespace vorx::core::fmt {

template <class T>
  requires HasDisplayMember<T>
struct Display<T, void> {
  static Result fmt(const T& value, Formatter& f) { return value.fmt(f); }
};
template <class T>
  requires HasDebugMember<T>
struct Debug<T, void> {
  static Result fmt(const T& value, Formatter& f) { return value.fmt_debug(f); }
};

// Whether Trait<T> can format a T.
template <template <class, class> class Trait, class T>
concept Implements = requires(const T& v, Formatter& f) {
  { Trait<T, void>::fmt(v, f) } -> std::same_as<Result>;
};

// The type-erased call of Trait<T>::fmt, the function an argument slot holds.
template <template <class, class> class Trait, class T>
Result erased_fmt(const void* value, Formatter& f) {
  return Trait<T, void>::fmt(*static_cast<const T*>(value), f);
}

}  // namespace vorx::core::fmt
