// Formatting into a new String.
//
//   vorx::String s = vorx::format<"{} = {:#x}">(name, value);
//   vorx::String t = vorx::alloc::fmt::format::format_inner(vorx::format_args<"{}">(x));
//
// The format string is checked at compile time (see
// core/fmt/compile/format_args.hpp for the syntax). A formatting function
// that reports an error although the String cannot fail is a bug in that
// function and panics.
#pragma once

#include "vorx/alloc/fmt/impls.hpp"
#include "vorx/alloc/string/string.hpp"
#include "vorx/core/base/export.hpp"
#include "vorx/core/fmt/arguments.hpp"
#include "vorx/core/fmt/compile/format_args.hpp"

namespace vorx::alloc::fmt {

namespace format {
// Renders `args` into a new String. The String starts with the capacity the
// template suggests: its text for the static form; otherwise twice the
// length of its literal text, or nothing when it starts with a placeholder
// and has fewer than 16 bytes of literal text.
VORX_API String format_inner(const core::fmt::Arguments& args);

// The starting capacity format_inner uses for `args`.
VORX_API usize estimated_capacity(const core::fmt::Arguments& args);
}  // namespace format

}  // namespace vorx::alloc::fmt

namespace vorx {

// Formats into a new String.
// Formats into a new String: the same text and starting capacity as
// format_inner(format_args<S>(args...)), rendered by direct calls.
template <core::fmt::compile::FormatString S, class... Args>
String format(const Args&... args) {
  using C = core::fmt::compile::Compiled<S>;
  if constexpr (C::is_static) {
    static_assert(core::fmt::compile::internal::check_arguments<C, Args...>());
    return String::from(Str(C::text.data(), C::text_len));
  } else {
    String out = String::with_capacity(C::string_capacity);
    core::fmt::compile::internal::render<C>(out, args...)
        .expect("a formatting trait implementation returned an error when the underlying stream did not");
    return out;
  }
}

}  // namespace vorx
