// Fatal runtime errors: failures that a panic cannot report.
//
// Used where unwinding is impossible or the runtime itself is broken (signal
// handlers, start-up, thread-exit callbacks, unwinder callbacks). Takes no
// lock and allocates nothing, so any thread may call it at any time.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::rt {

// Writes "fatal runtime error: {message}, aborting\n" to descriptor 2 and
// aborts. Never returns, never unwinds.
[[noreturn]] VORX_API VORX_COLD void runtime_fatal(Str message) noexcept;

}  // namespace vorx::rt
