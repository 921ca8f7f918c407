// The operating-system number of the calling thread.
#pragma once

#include "vorx/core/base/types.hpp"

namespace vorx::sys::pal::unix {

// The C library's gettid() when it has one, otherwise the raw system call.
u64 gettid() noexcept;

// Whether the calling thread is the process's initial one: its number is
// the process's.
bool on_initial_thread() noexcept;

}  // namespace vorx::sys::pal::unix
