// The catching trampoline: every place that stops a panic goes through it.
//
// __vorx_try(body, data, on_catch) calls body(data). When that returns, the
// result is 0. When an exception unwinds out of it, the trampoline's own
// landing pad calls on_catch(data, exception) with the exception pointer and
// the result is 1; on_catch hands the pointer to
// vorx::panicking::catch_unwind::cleanup, which yields the payload (or ends
// the process for an exception that is not a panic of this library).
//
// The trampoline is a few instructions of assembly whose unwind information
// names vorx_eh_personality and carries one catch-all call site, so it works
// the same from the library and from any program built against it.
#pragma once

#include "vorx/core/base/export.hpp"

namespace __vorxc {
extern "C" VORX_API int __vorx_try(void (*body)(void* data), void* data,
                                   void (*on_catch)(void* data, void* exception));
}  // namespace __vorxc
