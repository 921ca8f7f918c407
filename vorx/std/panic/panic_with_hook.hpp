// panic_with_hook: the common core of every panic.
//
// Counts the panic, runs the hook (the registered one or the default report)
// under the hook's read lock, then unwinds with the payload, or aborts when
// the panic may not unwind. A panic that arrives while this thread runs the
// hook, or while the always-abort bit is set, aborts at once with a short
// message formatted straight onto standard error.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/panicking/location.hpp"
#include "vorx/core/panicking/panic_payload.hpp"

namespace vorx::panicking {

[[noreturn]] VORX_API VORX_COLD void panic_with_hook(core::panicking::PanicPayload payload,
                                                     const core::panicking::Location& location,
                                                     bool can_unwind, bool force_no_backtrace);

}  // namespace vorx::panicking
