// The platform abort: the C library's abort() and nothing else.
#pragma once

#include "vorx/core/base/export.hpp"

namespace vorx::sys::pal::unix {

// Ends the process with SIGABRT. No message, no clean-up, no flush.
[[noreturn]] void abort_internal() noexcept;

}  // namespace vorx::sys::pal::unix
