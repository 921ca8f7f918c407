// Reading VORX_BACKTRACE, for the panic backtrace style.
#pragma once

#include "vorx/std/panic/backtrace_style.hpp"

namespace vorx::panicking {

// The style VORX_BACKTRACE asks for: unset gives Off, exactly "full" Full,
// exactly "0" Off, anything else (including "1", "FULL" and the empty
// value) Short. The value is compared as bytes.
panic::BacktraceStyle backtrace_style_from_environment();

}  // namespace vorx::panicking
