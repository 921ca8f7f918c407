// Anonymous pipes: a connected reader and writer, unbuffered.
//
//   auto [reader, writer] = vorx::io::pipe().unwrap();
//   writer.write_all(vorx::io::as_bytes("ping\n")).unwrap();
//   vorx::String got;
//   reader.read_to_string(got);   // after `writer` (and its clones) are gone
//
// Both ends are close-on-exec. Reads and writes go straight to the
// descriptor; read_to_end uses the shared loop with its probe read.
#pragma once

#include <utility>

#include "vorx/alloc/io/read.hpp"
#include "vorx/alloc/io/write.hpp"
#include "vorx/core/base/export.hpp"
#include "vorx/std/io/owned_fd.hpp"

namespace vorx::io {

class VORX_API PipeReader final : public alloc::io::Read {
 public:
  explicit PipeReader(OwnedFd fd) noexcept : fd_(std::move(fd)) {}

  core::io::Result<usize> read(Slice<u8> buf) override;
  core::io::Result<usize> read_vectored(Slice<alloc::io::IoSliceMut> bufs) override;
  // Straight into the cursor's space: nothing is zeroed first.
  core::io::Result<void> read_buf(alloc::io::BorrowedCursor cursor) override;
  core::io::Result<PipeReader> try_clone() const;

  const OwnedFd& as_fd() const noexcept { return fd_; }
  OwnedFd into_fd() && noexcept { return std::move(fd_); }
  // "PipeReader(OwnedFd { fd: 3 })"
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const;

 private:
  OwnedFd fd_;
};

class VORX_API PipeWriter final : public alloc::io::Write {
 public:
  explicit PipeWriter(OwnedFd fd) noexcept : fd_(std::move(fd)) {}

  core::io::Result<usize> write(Slice<const u8> buf) override;
  core::io::Result<usize> write_vectored(Slice<const alloc::io::IoSlice> bufs) override;
  core::io::Result<void> flush() override { return core::Ok(); }
  core::io::Result<PipeWriter> try_clone() const;

  const OwnedFd& as_fd() const noexcept { return fd_; }
  OwnedFd into_fd() && noexcept { return std::move(fd_); }
  // "PipeWriter(OwnedFd { fd: 4 })"
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const;

 private:
  OwnedFd fd_;
};

// A new pipe: what is written to the writer is read from the reader.
VORX_API core::io::Result<std::pair<PipeReader, PipeWriter>> pipe();

}  // namespace vorx::io
