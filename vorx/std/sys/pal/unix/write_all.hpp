// The raw write loop: all of a buffer onto a descriptor, unbuffered and
// unlocked.
//
// Safe on every fatal path and in signal handlers: it takes no lock and
// allocates nothing (an OS error is one word).
#pragma once

#include "vorx/core/base/types.hpp"
#include "vorx/core/io/error.hpp"

namespace vorx::sys::pal::unix {

// Writes all of [data, data + size) to `fd`: retries EINTR, continues after
// a partial write. A closed descriptor (EBADF) counts as written when
// `closed_is_ok` is set, as it is for descriptors 1 and 2. The error is the
// OS error that ended the write.
core::io::Result<void> write_all_fd(int fd, const void* data, usize size, bool closed_is_ok) noexcept;

}  // namespace vorx::sys::pal::unix
