/*
 * Forwards reads of descriptor 0 and writes to the descriptor in fd_ to the fd_io calls, or to the
 * default helpers with this object as the stream. Results pass through closed_is, which swaps an
 * EBADF failure for a success value. write_vectored and write_all test for EBADF themselves, since
 * one needs a computed total and the other runs its own loop.
 */
#include "vorx/std/sys/stdio/stdio_raw.hpp"

#include "vorx/core/io/messages.hpp"
#include "vorx/std/sys/io/fd_io.hpp"

namespace vorx::sys::stdio {

using core::Ok;
using sys::io::is_ebadf;

namespace {

// `r`, or `closed` when it failed because the descriptor is not open.
template <class T, class V>
Result<T> closed_is(Result<T> r, V closed) {
  if (r.is_err() && is_ebadf(r.error())) {
    // A void result has no value to carry, so closed is ignored there.
    if constexpr (std::is_void_v<T>) return Ok();
    else return Ok(static_cast<T>(closed));
  }
  return r;
}

}  // namespace

Result<usize> StdinRaw::read(Slice<u8> buf) { return closed_is(sys::io::fd_read(0, buf), 0); }

Result<usize> StdinRaw::read_vectored(Slice<IoSliceMut> bufs) {
  return closed_is(sys::io::fd_read_vectored(0, bufs), 0);
}

Result<void> StdinRaw::read_buf(alloc::io::BorrowedCursor cursor) {
  return closed_is(sys::io::fd_read_buf(0, cursor), 0);
}

Result<usize> StdinRaw::read_to_end(Vec<u8>& buf) {
  return closed_is(alloc::io::default_read_to_end(*this, buf), 0);
}

Result<usize> StdinRaw::read_to_string(String& buf) {
  return closed_is(alloc::io::default_read_to_string(*this, buf), 0);
}

Result<usize> StdWriterRaw::write(Slice<const u8> buf) {
  return closed_is(sys::io::fd_write(fd_, buf), buf.size());
}

Result<usize> StdWriterRaw::write_vectored(Slice<const IoSlice> bufs) {
  Result<usize> r = sys::io::fd_write_vectored(fd_, bufs);
  if (r.is_ok() || !is_ebadf(r.error())) return r;
  usize total = 0;
  // The sum saturates instead of wrapping: with total at SIZE_MAX - 5, a slice of 8 bytes gives
  // SIZE_MAX.
  for (const IoSlice& b : bufs) total = b.size() > SIZE_MAX - total ? SIZE_MAX : total + b.size();
  return Ok(total);
}

// The write-all loop straight on the descriptor: the common path of every
// line printed, so no call goes through the operation table.
Result<void> StdWriterRaw::write_all(Slice<const u8> buf) {
  const u8* p = buf.data();
  usize left = buf.size();
  while (left > 0) {
    Result<usize> n = sys::io::fd_write(fd_, Slice<const u8>(p, left));
    if (n.is_err()) {
      // The bytes still left are dropped and reported as written, even when earlier passes wrote
      // some.
      if (is_ebadf(n.error())) return Ok();
      // p and left are unchanged here, so the same bytes are tried again.
      if (n.error().is_interrupted()) continue;
      return std::move(n).err();
    }
    if (n.value() == 0) return core::Err(core::io::Error(core::io::messages::WRITE_ALL_EOF));
    p += n.value();
    left -= n.value();
  }
  return Ok();
}

Result<void> StdWriterRaw::write_all_vectored(Slice<IoSlice> bufs) {
  return closed_is(alloc::io::default_write_all_vectored(*this, bufs), 0);
}

Result<void> StdWriterRaw::write_fmt(const core::fmt::Arguments& args) {
  return closed_is(alloc::io::default_write_fmt(*this, args), 0);
}

}  // namespace vorx::sys::stdio
