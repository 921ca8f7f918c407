// The body of panic_with_hook, inlined into the panic handlers so that the
// unwinder is called from the handler's own frame: every frame between a
// panic and its catch is walked twice, once to find the catch and once to
// run the clean-ups, and every landing pad on the way costs a resumption.
// What does not run while the panic unwinds (the hook under its read lock,
// the abort paths) stays out of line.
#pragma once

#include <unwind.h>

#include "vorx/core/base/export.hpp"
#include "vorx/core/panicking/location.hpp"
#include "vorx/core/panicking/panic_payload.hpp"
#include "vorx/panic_unwind/raise.hpp"
#include "vorx/std/panicking/panic_count.hpp"

namespace vorx::panicking::internal {

// Reports a panic that may not run the hook and aborts.
[[noreturn]] VORX_COLD void abort_before_hook(panic_count::MustAbort reason,
                                              core::panicking::PanicPayload payload,
                                              const core::panicking::Location& location);
// Runs the registered hook, or the default report, under the hook's read lock.
VORX_COLD void run_hook(core::panicking::PanicPayload payload, const core::panicking::Location& location,
                        bool can_unwind, bool force_no_backtrace);
// "thread caused non-unwinding panic. aborting." and abort.
[[noreturn]] VORX_COLD void abort_non_unwinding();

// Counts the panic and runs the hook, then moves the payload into a new
// exception object; aborts instead when the panic may not run the hook or
// may not unwind.
[[gnu::always_inline]] inline _Unwind_Exception* hook_then_exception(
    core::panicking::PanicPayload payload, const core::panicking::Location& location, bool can_unwind,
    bool force_no_backtrace) {
  if (Option<panic_count::MustAbort> reason = panic_count::increase(true); reason.is_some())
    abort_before_hook(*reason, payload, location);
  run_hook(payload, location, can_unwind, force_no_backtrace);
  panic_count::finished_panic_hook();
  if (!can_unwind) abort_non_unwinding();
  return panic_unwind::new_exception(payload);
}

// Unwinds with `exception` from the caller's frame. The caller lets its
// payload object go first (its contents are in the exception by then), so
// that no landing pad of the panic handler holds the unwinding up.
[[noreturn, gnu::always_inline]] inline void raise(_Unwind_Exception* exception) {
  panic_unwind::failed_to_initiate(_Unwind_RaiseException(exception));
}

}  // namespace vorx::panicking::internal
