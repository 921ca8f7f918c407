// Printing to the standard streams with compile-time checked format strings.
//
//   vorx::println<"{} of {} done">(n, total);   // standard output, with "\n"
//   vorx::eprint<"warning: {}">(what);          // standard error
//
// Standard output is line-buffered: a line reaches descriptor 1 with the
// call that ends it, in one write. Text goes to the thread's output capture
// instead when one is set (see capture.hpp). A write error other than a
// closed descriptor panics with "failed printing to stdout: " and the error.
#pragma once

#include "vorx/core/fmt/compile/format_args.hpp"
#include "vorx/std/io/stdio.hpp"

namespace vorx {

namespace io::internal {
// The format string S with a newline appended.
template <usize N>
consteval core::fmt::compile::FormatString<N + 1> with_newline(core::fmt::compile::FormatString<N> s) {
  char text[N + 1] = {};
  for (usize i = 0; i + 1 < N; ++i) text[i] = s.text[i];
  text[N - 1] = '\n';
  text[N] = '\0';
  return core::fmt::compile::FormatString<N + 1>(text);
}
}  // namespace io::internal

template <core::fmt::compile::FormatString S, class... Args>
void print(const Args&... args) {
  io::_print(format_args<S>(args...));
}

template <core::fmt::compile::FormatString S = "", class... Args>
void println(const Args&... args) {
  io::_print(format_args<io::internal::with_newline(S)>(args...));
}

template <core::fmt::compile::FormatString S, class... Args>
void eprint(const Args&... args) {
  io::_eprint(format_args<S>(args...));
}

template <core::fmt::compile::FormatString S = "", class... Args>
void eprintln(const Args&... args) {
  io::_eprint(format_args<io::internal::with_newline(S)>(args...));
}

}  // namespace vorx
