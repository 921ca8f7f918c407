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
// The Display and Debug of std::string, std::optional, std::pair,
// std::tuple, T[N], std::array, std::vector and std::span are those of
// std_containers.hpp, which the umbrella header already gives a program
// that includes the standard headers itself (see std_forward.hpp); this
// header adds the sinks and format_to, and brings those formats with a
// standard library whose names the umbrella header does not declare.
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
#include "vorx/core/fmt/impls/std_containers.hpp"

namespace vorx::core::fmt {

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
