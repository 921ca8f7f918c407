// The panic entry points that the vocabulary types (Option, Slice) call,
// declared apart from panicking.hpp, which needs those types itself: every
// header that raises one of these panics includes this one, so each entry
// point is declared once.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/panicking/location.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::core::panicking {

// An unwinding panic with a plain message.
[[noreturn]] VORX_API VORX_COLD void panic(Str message, const Location& location);
// "index out of bounds: the len is {len} but the index is {index}"
[[noreturn]] VORX_API VORX_COLD void panic_bounds_check(usize index, usize len, const Location& location);

}  // namespace vorx::core::panicking
