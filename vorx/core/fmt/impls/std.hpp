// Formatting with the C++ standard library: Display and Debug of its
// common types, and rendering into a std::string or any output iterator.
//
//   #include "vorx/core/fmt/impls/std.hpp"
//
//   std::string line;
//   vorx::format_to<"{} items\n">(line, 3);           // appends
//   std::vector<char> bytes;
//   vorx::format_to<"{:?}">(std::back_inserter(bytes), std::pair{1, "a"});
//   vorx::format<"{:?}">(std::vector{1, 2});           // "[1, 2]"
//
//   std::string, std::string_view, char*, const char*
//             Display: the text; Debug: quoted and escaped (as Str)
//   std::optional<T>
//             Debug: "None" or "Some(..)"
//   std::pair, std::tuple
//             Debug: a tuple "(a, b)"; one element "(a,)", none "()"
//   T[N], std::array, std::vector, std::span
//             Debug: a list "[a, b]" (a char array stays a string)
//
// This header is optional and the only one that brings in the standard
// containers; the library's own sources never include it.
#pragma once

#include <array>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "vorx/core/fmt/builders.hpp"
#include "vorx/core/fmt/builtin.hpp"
#include "vorx/core/fmt/compile/format_args.hpp"
#include "vorx/core/fmt/formatter.hpp"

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
template <class Tuple>
Result debug_tuple_like(const Tuple& t, Formatter& f) {
  if constexpr (std::tuple_size_v<Tuple> == 0) return f.write_str("()");
  DebugTuple builder = f.debug_tuple("");
  std::apply([&](const auto&... items) { (builder.field(items), ...); }, t);
  return builder.finish();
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

// ------------------------------------------------------------------ sinks
// A sink appending to a std::string.
struct StdStringSink {
  std::string* out;
  Result write_str(Str text) {
    out->append(text.data(), text.size());
    return Ok();
  }
};

// A sink writing through an output iterator of char.
template <class It>
struct IteratorSink {
  It it;
  Result write_str(Str text) {
    for (usize i = 0; i < text.size(); ++i) *it++ = text.data()[i];
    return Ok();
  }
};

}  // namespace vorx::core::fmt

namespace vorx {

// Appends the rendering of a compile-time format string to `out`. Returns
// the error of a formatting function that failed (what was written before
// it stays).
template <core::fmt::compile::FormatString S, class... Args>
core::fmt::Result format_to(std::string& out, const Args&... args) {
  core::fmt::StdStringSink sink{&out};
  return vorx::write<S>(sink, args...);
}

// Writes the rendering through an output iterator of char; returns the
// iterator past the last character written. A formatting function that
// fails ends the output there.
template <core::fmt::compile::FormatString S, class It, class... Args>
  requires(!std::is_same_v<std::remove_cvref_t<It>, std::string> && std::output_iterator<It, char>)
It format_to(It out, const Args&... args) {
  core::fmt::IteratorSink<It> sink{std::move(out)};
  (void)vorx::write<S>(sink, args...);
  return std::move(sink.it);
}

}  // namespace vorx
