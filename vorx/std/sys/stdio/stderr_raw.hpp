// The raw standard-error writer: unbuffered, unlocked writes to descriptor 2.
//
// Safe on every fatal path and in signal handlers: it takes no lock and
// allocates nothing. A closed descriptor 2 (EBADF) counts as written.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::sys::stdio {

// Writes all of [data, data + size) to descriptor 2: retries EINTR, continues
// after a partial write, treats EBADF as success. Returns 0, or the errno of
// the failure that ended the write.
VORX_API int stderr_write_all(const void* data, usize size) noexcept;

inline int stderr_write_all(Str text) noexcept { return stderr_write_all(text.data(), text.size()); }

// The same loop for any descriptor; EBADF counts as success only when
// `closed_is_ok` is set (descriptors 1 and 2).
int write_all_fd(int fd, const void* data, usize size, bool closed_is_ok) noexcept;

}  // namespace vorx::sys::stdio
