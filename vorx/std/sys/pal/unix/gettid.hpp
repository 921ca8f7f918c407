// The operating-system number of the calling thread.
#pragma once

#include "vorx/core/base/types.hpp"

namespace vorx::sys::pal::unix {

// The C library's gettid() when it has one, otherwise the raw system call.
u64 gettid() noexcept;

}  // namespace vorx::sys::pal::unix
