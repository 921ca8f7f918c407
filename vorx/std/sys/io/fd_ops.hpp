// Descriptor operations other than reading and writing: closing,
// duplicating, pipes and the null device.
//
// Every descriptor made here is close-on-exec, so a process started later
// inherits none of them by accident. Each call goes through the system-call
// convention under the name of the call it makes ("close", "fcntl", "pipe2",
// "open", "dup2"); those names are the seam tests inject failures by.
#pragma once

#include "vorx/core/io/error.hpp"

namespace vorx::sys::io {

// Closes `fd`. The number is free again whatever the result (the kernel
// releases it even when it reports an error), so the caller never retries.
core::io::Result<void> fd_close(int fd) noexcept;

// A duplicate of `fd` numbered 3 or above: it never lands on a standard
// descriptor that happens to be closed.
core::io::Result<int> fd_duplicate(int fd) noexcept;

// The two ends of a new pipe.
struct PipeEnds {
  int read;
  int write;
};
core::io::Result<PipeEnds> fd_pipe() noexcept;

// /dev/null, open for reading and writing; retried while interrupted.
core::io::Result<int> open_dev_null() noexcept;

// Makes `to` a second name of what `from` names; `to` keeps its number and
// its own close-on-exec flag is cleared. Retried while interrupted.
core::io::Result<void> fd_dup2(int from, int to) noexcept;

}  // namespace vorx::sys::io
