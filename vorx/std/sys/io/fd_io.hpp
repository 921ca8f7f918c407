// Single reads and writes on a descriptor, through the system-call
// convention: the calls the standard streams, pipes, files and sockets make.
//
// Each is one attempt (EINTR comes back as an error for the caller's loop to
// retry); a length above the largest signed size is cut to it, and a vectored
// call passes at most 1024 slices (the kernel's limit).
#pragma once

#include "vorx/alloc/io/io_slice.hpp"
#include "vorx/core/base/export.hpp"
#include "vorx/core/io/borrowed_buf.hpp"
#include "vorx/core/io/error.hpp"
#include "vorx/core/slice/slice.hpp"

namespace vorx::sys::io {

using alloc::io::IoSlice;
using alloc::io::IoSliceMut;
template <class T>
using Result = core::io::Result<T>;

VORX_API Result<usize> fd_read(int fd, Slice<u8> buf);
VORX_API Result<usize> fd_read_vectored(int fd, Slice<IoSliceMut> bufs);
// One read into the cursor's whole unfilled space, initialised or not.
VORX_API Result<void> fd_read_buf(int fd, core::io::BorrowedCursor cursor);
VORX_API Result<usize> fd_write(int fd, Slice<const u8> buf);
VORX_API Result<usize> fd_write_vectored(int fd, Slice<const IoSlice> bufs);

// Whether `e` is the error of a closed descriptor (EBADF).
inline bool is_ebadf(const core::io::Error& e) noexcept { return e.raw_os_error() == core::Some(9); }

}  // namespace vorx::sys::io
