// Display and Debug of the standard library's strings and containers,
// written against the template names alone. Nothing here needs a complete
// standard type: a body is instantiated only where a program formats such a
// value, and there the program's own include of <string>, <vector>, ... has
// made the type complete. Reached through std_forward.hpp (which the
// umbrella header includes) or std.hpp; not included by itself.
//
//   std::string (std::basic_string<char, ...>)
//             Display: the text; Debug: quoted and escaped (as Str)
//   std::optional<T>
//             Debug: "None" or "Some(..)"
//   std::pair, std::tuple
//             Debug: a tuple "(a, b)"; one element "(a,)", none "()"
//   T[N], std::array, std::vector, std::span
//             Debug: a list "[a, b]" (a char array stays a string)
#pragma once

#include <array>
#include <cstddef>
#include <iosfwd>
#include <type_traits>
#include <utility>

#include "vorx/core/fmt/builders.hpp"
#include "vorx/core/fmt/builtin.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/slice/slice.hpp"

namespace vorx::core::fmt {

// ------------------------------------------------------------------ text
template <class Traits, class Alloc>
struct Display<std::basic_string<char, Traits, Alloc>, void> {
  static Result fmt(const std::basic_string<char, Traits, Alloc>& s, Formatter& f) {
    return fmt_str(Str(s.data(), s.size()), f);
  }
};
template <class Traits, class Alloc>
struct Debug<std::basic_string<char, Traits, Alloc>, void> {
  static Result fmt(const std::basic_string<char, Traits, Alloc>& s, Formatter& f) {
    return debug_str(Str(s.data(), s.size()), f);
  }
};

// ------------------------------------------------------------------ optional
template <class T>
  requires Implements<Debug, T>
struct Debug<std::optional<T>, void> {
  static Result fmt(const std::optional<T>& o, Formatter& f) {
    if (!o.has_value()) return f.write_str("None");
    return f.debug_tuple_field1_finish("Some", DebugValue::of(*o));
  }
};

// ------------------------------------------------------------------ tuples
namespace internal {
// Through `get` found for the argument's type (std::get of <tuple> is not
// declared here), so that only the program's include defines it.
template <class Tuple, usize... I>
Result debug_tuple_items(const Tuple& t, Formatter& f, std::index_sequence<I...>) {
  using std::get;
  DebugTuple builder = f.debug_tuple("");
  (builder.field(get<I>(t)), ...);
  return builder.finish();
}
template <class Tuple>
Result debug_tuple_like(const Tuple& t, Formatter& f) {
  constexpr usize N = std::tuple_size_v<Tuple>;
  if constexpr (N == 0) return f.write_str("()");
  else return debug_tuple_items(t, f, std::make_index_sequence<N>{});
}
}  // namespace internal

template <class A, class B>
  requires(Implements<Debug, A> && Implements<Debug, B>)
struct Debug<std::pair<A, B>, void> {
  static Result fmt(const std::pair<A, B>& p, Formatter& f) { return internal::debug_tuple_like(p, f); }
};
template <class... T>
  requires(Implements<Debug, T> && ...)
struct Debug<std::tuple<T...>, void> {
  static Result fmt(const std::tuple<T...>& t, Formatter& f) { return internal::debug_tuple_like(t, f); }
};

// ------------------------------------------------------------------ sequences
namespace internal {
template <class T>
Result debug_sequence(const T* items, usize n, Formatter& f) {
  return f.debug_list().entries(Slice<const T>(items, n)).finish();
}
}  // namespace internal

template <class T, usize N>
  requires(Implements<Debug, T> && !std::is_same_v<std::remove_cv_t<T>, char>)
struct Debug<T[N], void> {
  static Result fmt(const T (&a)[N], Formatter& f) { return internal::debug_sequence(a, N, f); }
};
template <class T, usize N>
  requires Implements<Debug, T>
struct Debug<std::array<T, N>, void> {
  static Result fmt(const std::array<T, N>& a, Formatter& f) { return internal::debug_sequence(a.data(), N, f); }
};
template <class T, class Alloc>
  requires(Implements<Debug, T> && !std::is_same_v<T, bool>)
struct Debug<std::vector<T, Alloc>, void> {
  static Result fmt(const std::vector<T, Alloc>& v, Formatter& f) {
    return internal::debug_sequence(v.data(), v.size(), f);
  }
};
template <class T, usize Extent>
  requires Implements<Debug, std::remove_cv_t<T>>
struct Debug<std::span<T, Extent>, void> {
  static Result fmt(const std::span<T, Extent>& s, Formatter& f) {
    return internal::debug_sequence<std::remove_cv_t<T>>(s.data(), s.size(), f);
  }
};

}  // namespace vorx::core::fmt
