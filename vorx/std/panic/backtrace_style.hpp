// The backtrace style of panic reports.
//
//   vorx::panic::set_backtrace_style(vorx::panic::BacktraceStyle::Full);
//
// Decided once per process: by set_backtrace_style, or at the first panic
// that needs it from the environment variable VORX_BACKTRACE ("full" gives
// Full, "0" or unset gives Off, any other value Short).
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/option/option.hpp"

namespace vorx::panic {

enum class BacktraceStyle : u8 {
  Short = 0,  // the frames of the program, without the panic machinery
  Full = 1,   // every frame
  Off = 2,    // no backtrace; the report hints once at VORX_BACKTRACE
};

// The style panic reports use; None when it could not be decided.
VORX_API Option<BacktraceStyle> get_backtrace_style();
// Overrides the environment for every later panic.
VORX_API void set_backtrace_style(BacktraceStyle style);

}  // namespace vorx::panic
