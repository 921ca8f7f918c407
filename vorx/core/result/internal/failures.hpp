// The out-of-line ends of Result's checked accessors: the panics, and the
// Debug forms they print. Kept out of line so that an unwrap costs a test
// and a call at the caller.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/fmt/fwd.hpp"
#include "vorx/core/panicking/location.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::core::internal {

// Panics with "{message}: {value:?}", the value rendered by `debug`.
[[noreturn]] VORX_API VORX_COLD void unwrap_failed(Str message, const void* value, fmt::FmtFn debug,
                                                   const panicking::Location& location);

// Panics: a Result whose assignment was interrupted by a panic holds
// neither side.
[[noreturn]] VORX_API VORX_COLD void result_emptied(const panicking::Location& location);

// The Debug form of the unit value: "()".
VORX_API fmt::Result debug_unit(const void* unused, fmt::Formatter& f);

// Formats a value of T with its Debug trait (defined at the end of
// result.hpp, where the traits are known).
template <class T>
fmt::Result debug_thunk(const void* value, fmt::Formatter& f);

}  // namespace vorx::core::internal
