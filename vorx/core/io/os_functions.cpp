/*
 * Supplies stateless fallback handlers and starts the active pointer at them, so get() has a
 * record to dereference even when set_functions() has not been called.
 */
#include "vorx/core/io/os_functions.hpp"

#include "vorx/core/result/result.hpp"

namespace vorx::core::io::error::os_functions {

namespace {
fmt::Result format_nothing(i32, fmt::Formatter&) { return Ok(); }
ErrorKind decode_uncategorized(i32) { return ErrorKind::Uncategorized; }
bool never_interrupted(i32) { return false; }
}  // namespace

const OsFunctions DEFAULT{&format_nothing, &decode_uncategorized, &never_interrupted};

core::sync::Atomic<const OsFunctions*> OS_FUNCTIONS{&DEFAULT};

}  // namespace vorx::core::io::error::os_functions
