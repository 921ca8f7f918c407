// Making the heap record of a custom Error (see vorx/core/io/custom.hpp).
#pragma once

#include "vorx/alloc/boxed/box.hpp"
#include "vorx/core/base/export.hpp"
#include "vorx/core/error/dyn_error.hpp"
#include "vorx/core/io/custom.hpp"
#include "vorx/core/io/error_kind.hpp"

namespace vorx::alloc::io {

// Moves `inner` into a new Custom record of `kind` whose release functions
// free through the allocation entry points. A failed allocation goes to the
// allocation-failure handler; no record, no error.
VORX_API core::io::CustomOwner custom_owner_from_box(core::io::ErrorKind kind,
                                                     DynBox<core::error::ErrorVTable> inner);

}  // namespace vorx::alloc::io
