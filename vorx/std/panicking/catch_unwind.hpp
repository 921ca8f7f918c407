// The clean-up of a catch frame: what a landing pad that stops a panic calls
// with the exception pointer it received.
#pragma once

#include "vorx/core/dyn/any.hpp"
#include "vorx/core/base/export.hpp"

namespace vorx::panicking::catch_unwind {

// Takes the caught exception apart (ending the process when it is a
// foreign one) and counts this thread's panic as finished. Returns the
// payload; the caller owns it (AnyBox::from_raw).
VORX_API core::RawAny cleanup(void* exception);

}  // namespace vorx::panicking::catch_unwind
