// Fatal runtime errors, for programs: failures that a panic cannot report.
//
// For the places where unwinding is impossible or the program's own
// invariants are broken beyond repair (signal handlers, callbacks that must
// not unwind). Takes no lock and allocates nothing, so any thread may call it
// at any time. The library's own fatal paths write the same line through the
// platform layer.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::rt {

// Writes "fatal runtime error: {message}, aborting\n" to descriptor 2 and
// aborts. Never returns, never unwinds.
[[noreturn]] VORX_API VORX_COLD void runtime_fatal(Str message) noexcept;

}  // namespace vorx::rt
