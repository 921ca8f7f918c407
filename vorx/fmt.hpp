// Formatting: compile-time format strings and the engine behind them.
//
//   vorx::String s = vorx::format<"{:>8} = {:#x}">(name, value);
//   vorx::write<"{} of {}\n">(sink, done, total);        // any sink, a Write, a Formatter
//   auto args = vorx::format_args<"{:?}">(v);             // the Arguments value
//
// Making a type printable: see core/fmt/fwd.hpp (specialise
// vorx::core::fmt::Display<T> / Debug<T>, or give the type `fmt` /
// `fmt_debug` members).
#pragma once

#include "vorx/alloc/fmt/format.hpp"
#include "vorx/alloc/fmt/impls.hpp"
#include "vorx/core/fmt/arguments.hpp"
#include "vorx/core/fmt/builders.hpp"
#include "vorx/core/fmt/builtin.hpp"
#include "vorx/core/fmt/compile/format_args.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/fmt/impls/vocabulary.hpp"
#include "vorx/core/fmt/options.hpp"
#include "vorx/core/fmt/write.hpp"
#include "vorx/core/unicode/escape.hpp"
#include "vorx/core/unicode/unicode_data.hpp"

namespace vorx::fmt {
using core::fmt::Arguments;
using core::fmt::Error;
using core::fmt::Formatter;
using core::fmt::FormattingOptions;
using core::fmt::Result;
using core::fmt::Write;
}  // namespace vorx::fmt
