// Raising, in two steps, so that the panic handler can call the unwinder
// from its own frame rather than from one more frame of the bridge.
#pragma once

#include <unwind.h>

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/panicking/panic_payload.hpp"

namespace vorx::panic_unwind {

// Moves the payload to the heap (take_box) and wraps it in a new exception
// object, ready for _Unwind_RaiseException.
_Unwind_Exception* new_exception(core::panicking::PanicPayload payload);

// Ends the process with "failed to initiate panic, error {code}", for an
// exception the unwinder refused to raise.
[[noreturn]] VORX_COLD void failed_to_initiate(u32 code);

}  // namespace vorx::panic_unwind
