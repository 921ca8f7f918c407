// process::abort: ends the process at once with SIGABRT.
#pragma once

#include "vorx/core/base/export.hpp"

namespace vorx::process {

// Ends the process with SIGABRT. Writes nothing, runs no clean-up or hook,
// and leaves buffered standard output unwritten.
[[noreturn]] VORX_API void abort() noexcept;

}  // namespace vorx::process
