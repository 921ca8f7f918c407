// Test sinks: one that collects text and counts calls, and one that fails
// after a number of writes.
#pragma once

#include <string>

#include <gtest/gtest.h>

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

// Renders through the compile-time front end into a std::string, every way:
// by the direct calls of vorx::write, by core::fmt::write over the byte code
// of format_args, and by vorx::write into a String (in place for plain
// integers). They must agree (checked here); the text is returned.
template <core::fmt::compile::FormatString S, class... A>
std::string render(const A&... args) {
  CollectSink direct;
  const bool direct_ok = vorx::write<S>(direct, args...).is_ok();
  CollectSink coded;
  const bool coded_ok = core::fmt::compile::write_via_template<S>(coded, args...).is_ok();
  EXPECT_EQ(direct.text, coded.text) << "the byte code and the direct render differ";
  EXPECT_EQ(direct.calls, coded.calls) << "the byte code and the direct render write differently";
  EXPECT_EQ(direct_ok, coded_ok);
  if (!direct_ok) return "<error>";
  // A String lends its tail: plain integers are written into it in place,
  // counted first when the tail is short and not when it has room.
  vorx::String in_place;
  EXPECT_TRUE(vorx::write<S>(in_place, args...).is_ok());
  EXPECT_EQ(std::string_view(in_place), direct.text) << "writing in place into a String differs";
  vorx::String roomy = vorx::String::with_capacity(direct.text.size() + 64);
  EXPECT_TRUE(vorx::write<S>(roomy, args...).is_ok());
  EXPECT_EQ(std::string_view(roomy), direct.text) << "writing in place into a String with room differs";
  return direct.text;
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
