// The unwinding bridge: raising a panic through the platform unwinder and
// taking a caught one apart again.
//
// Compiled code and the library's catch frames use these by name. A catch
// frame hands the exception pointer its landing pad received to
// __vorx_panic_cleanup (through vorx::panicking::catch_unwind::cleanup,
// which also counts the panic as finished) and gets the payload back.
#pragma once

#include "vorx/core/dyn/any.hpp"
#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/panicking/panic_payload.hpp"

namespace __vorxc {
extern "C" {

// Raises `payload` (moved to the heap with take_box). Never returns: if the
// unwinder refuses, ends with "failed to initiate panic, error {code}".
[[noreturn]] VORX_API VORX_COLD void vorx_panic(vorx::core::panicking::PanicPayload payload);

// Allocates and raises the exception object; returns only when the unwinder
// refused, with its reason code.
VORX_API vorx::u32 __vorx_start_panic(vorx::core::panicking::PanicPayload payload);

// Takes an exception raised by this library apart: frees the exception
// object and returns the payload it carried. A foreign exception (another
// language, or another copy of this runtime) ends the process with "Vorx
// cannot catch foreign exceptions".
VORX_API vorx::core::RawAny __vorx_panic_cleanup(void* exception);

// "Vorx panics must be rethrown": one of our exceptions was deleted by
// another runtime.
[[noreturn]] VORX_API VORX_COLD void __vorx_drop_panic();
// "Vorx cannot catch foreign exceptions".
[[noreturn]] VORX_API VORX_COLD void __vorx_foreign_exception();
// Aborts without a message.
[[noreturn]] VORX_API VORX_COLD void __vorx_abort();

}  // extern "C"
}  // namespace __vorxc
