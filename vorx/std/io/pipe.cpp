/*
 * Makes a connected pair of pipe ends and passes their reads and writes straight to the descriptor
 * calls, with no buffer between. Each end keeps its descriptor in an OwnedFd, so destroying the
 * end closes it.
 */
#include "vorx/std/io/pipe.hpp"

#include "vorx/core/fmt/builders.hpp"
#include "vorx/core/fmt/builtin.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/std/sys/io/fd_io.hpp"
#include "vorx/std/sys/io/fd_ops.hpp"

namespace vorx::io {

core::io::Result<std::pair<PipeReader, PipeWriter>> pipe() {
  const sys::io::PipeEnds ends = VORX_TRY(sys::io::fd_pipe());
  // Both raw descriptors get their owners here; from then on destroying the pair closes them.
  return core::Ok(std::pair<PipeReader, PipeWriter>(PipeReader(OwnedFd(ends.read)), PipeWriter(OwnedFd(ends.write))));
}

core::io::Result<usize> PipeReader::read(Slice<u8> buf) { return sys::io::fd_read(fd_.as_raw_fd(), buf); }
core::io::Result<usize> PipeReader::read_vectored(Slice<alloc::io::IoSliceMut> bufs) {
  return sys::io::fd_read_vectored(fd_.as_raw_fd(), bufs);
}
core::io::Result<void> PipeReader::read_buf(alloc::io::BorrowedCursor cursor) {
  return sys::io::fd_read_buf(fd_.as_raw_fd(), cursor);
}
core::io::Result<PipeReader> PipeReader::try_clone() const {
  return core::Ok(PipeReader(VORX_TRY(fd_.try_clone())));
}
core::fmt::Result PipeReader::fmt_debug(core::fmt::Formatter& f) const {
  return f.debug_tuple("PipeReader").field(fd_).finish();
}

core::io::Result<usize> PipeWriter::write(Slice<const u8> buf) { return sys::io::fd_write(fd_.as_raw_fd(), buf); }
core::io::Result<usize> PipeWriter::write_vectored(Slice<const alloc::io::IoSlice> bufs) {
  return sys::io::fd_write_vectored(fd_.as_raw_fd(), bufs);
}
// The clone is one more open write end: a reader sees end of file only once this writer and its
// clones are all closed.
core::io::Result<PipeWriter> PipeWriter::try_clone() const {
  return core::Ok(PipeWriter(VORX_TRY(fd_.try_clone())));
}
core::fmt::Result PipeWriter::fmt_debug(core::fmt::Formatter& f) const {
  return f.debug_tuple("PipeWriter").field(fd_).finish();
}

}  // namespace vorx::io
