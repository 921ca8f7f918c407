// The fatal line: the last words of a runtime that cannot go on.
//
// Written where unwinding is impossible or the runtime itself is broken
// (signal handlers, start-up, thread-exit callbacks, the unwinder and its
// callbacks), so it takes no lock and allocates nothing: any thread may call
// it at any time. Every fatal path of the library comes here;
// `rt::runtime_fatal` hands programs the same line.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::sys::pal::unix {

// Writes "fatal runtime error: {message}, aborting\n" to descriptor 2 and
// aborts. Never returns, never unwinds.
[[noreturn]] VORX_COLD void fatal_runtime_error(Str message) noexcept;

}  // namespace vorx::sys::pal::unix
