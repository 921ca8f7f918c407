// What happens when an allocation cannot be satisfied: a replaceable hook
// reports the failure, then the process aborts. Nothing unwinds out of an
// allocation failure.
#pragma once

#include "vorx/alloc/alloc/global.hpp"
#include "vorx/core/base/export.hpp"
#include "vorx/core/sync/atomic.hpp"

namespace vorx::alloc {

using AllocErrorHook = void (*)(alloc::Layout layout);

// The installed hook; null means default_alloc_error_hook.
extern VORX_API core::sync::Atomic<AllocErrorHook> HOOK;

// Installs `hook` for all later allocation failures (null restores the default).
VORX_API void set_alloc_error_hook(AllocErrorHook hook);

// Writes "memory allocation of {size} bytes failed\n" to standard error,
// then, under the backtrace lock, what the panic backtrace style asks for:
// in the Off style the hint "note: run with `VORX_BACKTRACE=1` environment
// variable to display a backtrace\n". When it is entered again while (or
// after) a first report runs, it adds "skipping backtrace printing to avoid
// potential recursion\n" instead of going near the backtrace machinery.
VORX_API void default_alloc_error_hook(alloc::Layout layout);

// Runs the hook, then aborts. A hook that panics does not unwind out of
// here: its panic is reported and the process aborts.
[[noreturn]] VORX_API VORX_COLD void vorx_oom(alloc::Layout layout);

}  // namespace vorx::alloc
