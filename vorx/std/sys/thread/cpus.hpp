// How many processors there are to run on, as the kernel reports them.
#pragma once

#include "vorx/core/base/types.hpp"
#include "vorx/core/io/error.hpp"

namespace vorx::sys::thread {

// The processors the calling thread may run on: the count of its affinity
// mask, read for up to 1024 of them (the call named "sched_getaffinity").
// 0 when the mask read is empty.
core::io::Result<usize> affinity_cpu_count() noexcept;

// The processors online ("sysconf"); 0 when the C library does not know.
core::io::Result<usize> online_cpu_count() noexcept;

}  // namespace vorx::sys::thread
