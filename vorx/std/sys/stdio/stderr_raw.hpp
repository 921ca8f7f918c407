// The raw standard-error writer: unbuffered, unlocked writes to descriptor 2.
//
// Safe on every fatal path and in signal handlers: it takes no lock and
// allocates nothing (an OS error is one word). A closed descriptor 2 (EBADF)
// counts as written.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/io/error.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::sys::stdio {

// Writes all of [data, data + size) to descriptor 2: retries EINTR, continues
// after a partial write, treats EBADF as success. The error is the OS error
// that ended the write.
VORX_API core::io::Result<void> stderr_write_all(const void* data, usize size) noexcept;

inline core::io::Result<void> stderr_write_all(Str text) noexcept {
  return stderr_write_all(text.data(), text.size());
}

}  // namespace vorx::sys::stdio
