// The raw standard streams: no buffer, no lock, one descriptor each.
//
// A closed standard descriptor is not an error: a write to descriptor 1 or
// 2 that fails with EBADF reports every byte written (a vectored write the
// sum of its slices), and a read of descriptor 0 that fails with EBADF is the
// end of input. Every other failure is returned as the OS error.
#pragma once

#include "vorx/alloc/io/read.hpp"
#include "vorx/alloc/io/write.hpp"
#include "vorx/core/base/export.hpp"

namespace vorx::sys::stdio {

using alloc::io::IoSlice;
using alloc::io::IoSliceMut;
template <class T>
using Result = core::io::Result<T>;

class VORX_API StdinRaw final : public alloc::io::Read {
 public:
  Result<usize> read(Slice<u8> buf) override;
  Result<usize> read_vectored(Slice<IoSliceMut> bufs) override;
  Result<void> read_buf(alloc::io::BorrowedCursor cursor) override;
  Result<usize> read_to_end(Vec<u8>& buf) override;
  Result<usize> read_to_string(String& buf) override;
};

// Writes to one of the two standard output descriptors.
class VORX_API StdWriterRaw : public alloc::io::Write {
 public:
  explicit constexpr StdWriterRaw(int fd) noexcept : fd_(fd) {}

  Result<usize> write(Slice<const u8> buf) override;
  Result<usize> write_vectored(Slice<const IoSlice> bufs) override;
  Result<void> write_all(Slice<const u8> buf) override;
  Result<void> write_all_vectored(Slice<IoSlice> bufs) override;
  Result<void> flush() override { return core::Ok(); }
  Result<void> write_fmt(const core::fmt::Arguments& args) override;

  int fd() const noexcept { return fd_; }

 private:
  int fd_;
};

class StdoutRaw final : public StdWriterRaw {
 public:
  constexpr StdoutRaw() noexcept : StdWriterRaw(1) {}
};

class StderrRaw final : public StdWriterRaw {
 public:
  constexpr StderrRaw() noexcept : StdWriterRaw(2) {}
};

}  // namespace vorx::sys::stdio
