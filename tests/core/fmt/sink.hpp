// Test sinks: one that collects text and counts calls, and one that fails
// after a number of writes.
#pragma once

#include <string>

#include "vorx/fmt.hpp"

namespace vorx::testing {

struct CollectSink {
  std::string text;
  int calls = 0;
  // Fails the write_str call with this number (counting from 1); 0 never.
  int fail_at = 0;

  core::fmt::Result write_str(Str s) {
    ++calls;
    if (fail_at != 0 && calls == fail_at) return Err(core::fmt::Error{});
    text.append(s.data(), s.size());
    return Ok();
  }
};

// Renders through the compile-time front end into a std::string.
template <core::fmt::compile::FormatString S, class... A>
std::string render(const A&... args) {
  CollectSink sink;
  auto r = vorx::write<S>(sink, args...);
  if (r.is_err()) return "<error>";
  return sink.text;
}

// Renders one value with explicit options through a trait.
template <template <class, class> class Trait, class T>
std::string with_options(const T& value, core::fmt::FormattingOptions options) {
  CollectSink sink;
  core::fmt::Formatter f(core::fmt::Write::of(sink), options);
  if (Trait<T, void>::fmt(value, f).is_err()) return "<error>";
  return sink.text;
}

}  // namespace vorx::testing
