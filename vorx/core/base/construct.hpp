// Building and ending objects in storage the caller owns.
//
//   union { T value_; };
//   core::construct_at(core::addressof(value_), args...);
//   core::destroy_at(core::addressof(value_));
//
// Placement new rather than the standard <memory>: that header alone costs
// every translation unit of a program about 150 ms, and these are all the
// containers need from it. core::addressof is exact for a type that
// overloads its unary operator&.
#pragma once

#include <new>
#include <type_traits>
#include <utility>

#include "vorx/core/base/traits.hpp"

namespace vorx::core {

template <class T>
constexpr T* addressof(T& value) noexcept {
  return __builtin_addressof(value);
}
template <class T>
const T* addressof(const T&&) = delete;

// Constructs a T from `args` at `place` (uninitialised storage of T) and
// returns a pointer to it. An aggregate without a matching constructor is
// built from a braced list (compilers before clang 16 do not take
// parentheses for aggregates).
template <class T, class... A>
constexpr T* construct_at(T* place, A&&... args) noexcept(std::is_nothrow_constructible_v<T, A&&...>) {
  if constexpr (core::traits::is_constructible<T, A&&...>)
    return ::new (static_cast<void*>(place)) T(std::forward<A>(args)...);
  else
    return ::new (static_cast<void*>(place)) T{std::forward<A>(args)...};
}

// Constructs the T that `f()` returns at `place` itself: a prvalue of T
// initialises the storage directly, with no temporary to move from, and a
// panic inside `f` leaves the storage unbuilt.
template <class T, class F>
constexpr T* construct_with(T* place, F&& f) {
  return ::new (static_cast<void*>(place)) T(std::forward<F>(f)());
}

// Runs the destructor of the T at `place`; the storage stays.
template <class T>
constexpr void destroy_at(T* place) noexcept(core::traits::is_nothrow_destructible<T>) {
  place->~T();
}

}  // namespace vorx::core
