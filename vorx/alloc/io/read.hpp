// Read: the byte-source interface of files, pipes, sockets, standard input
// and the buffered reader.
//
//   vorx::Vec<vorx::u8> all;
//   auto n = in.read_to_end(all);       // io::Result<usize>: bytes appended
//   vorx::String text;
//   in.read_to_string(text);            // fails with InvalidData on bad UTF-8
//
// An implementation provides `read` (one attempt); the others have shared
// defaults: read_to_end is default_read_to_end below, whose first read is a
// small probe so that an empty source allocates nothing.
//
// read_buf reads into space that need not be initialised:
//
//   u8 storage[8192];                     // not zeroed
//   auto buf = vorx::io::BorrowedBuf::uninit(vorx::Slice<vorx::u8>(storage, sizeof storage));
//   in.read_buf(buf.unfilled()).unwrap();  // buf.filled(): what was read
#pragma once

#include "vorx/alloc/io/io_slice.hpp"
#include "vorx/alloc/io/write.hpp"
#include "vorx/alloc/string/string.hpp"
#include "vorx/alloc/vec/vec.hpp"
#include "vorx/core/base/export.hpp"
#include "vorx/core/io/borrowed_buf.hpp"
#include "vorx/core/option/option.hpp"

namespace vorx::alloc::io {

using core::io::BorrowedBuf;
using core::io::BorrowedCursor;

// The operation table of the interface is in the library (see Write).
class VORX_API Read {
 public:
  // Reads at most buf.size() bytes into `buf`; returns how many. 0 means
  // end of input (or an empty `buf`). `buf` is only written to: its bytes
  // may be uninitialised (read_to_end lends its spare capacity as it is, so
  // that no byte is zeroed only to be overwritten), and an implementation
  // must not read them.
  virtual Result<usize> read(Slice<u8> buf) = 0;

  // Reads into several buffers in order. The default fills the first
  // non-empty one.
  virtual Result<usize> read_vectored(Slice<IoSliceMut> bufs);

  // Appends everything up to the end of input to `buf`; returns the count
  // appended. On an error the bytes read before it stay in `buf`.
  virtual Result<usize> read_to_end(Vec<u8>& buf);

  // As read_to_end, into a String: bytes that are not UTF-8 are taken back
  // out and the call fails with "stream did not contain valid UTF-8".
  virtual Result<usize> read_to_string(String& buf);

  // Fills `buf` completely, retrying interrupted calls; an earlier end of
  // input is "failed to fill whole buffer" (UnexpectedEof).
  virtual Result<void> read_exact(Slice<u8> buf);

  // Reads once into the unfilled space of `cursor`, which may be
  // uninitialised, and advances it by what was read; nothing read means end
  // of input (or no room). The default initialises the space (once per
  // buffer) and calls read(); readers that write straight into memory
  // override it.
  virtual Result<void> read_buf(BorrowedCursor cursor);

  // Fills `cursor` completely, retrying interrupted calls; an earlier end of
  // input is "failed to fill whole buffer" (UnexpectedEof), with what was
  // read before it left filled.
  virtual Result<void> read_buf_exact(BorrowedCursor cursor);

 protected:
  Read() = default;
  Read(const Read&) = default;
  Read& operator=(const Read&) = default;
  ~Read() = default;
};

// The read-to-end loop every reader shares. `size_hint` is how many bytes
// the source expects to yield (a file's remaining length), if known.
//   - limit per read: the smallest multiple of 8192 >= hint + 1024, else 8192
//     (lifted after the first read when there is no hint);
//   - with little room in `buf` and no hint, a 32-byte probe on the stack
//     first, so that an empty source costs no allocation;
//   - growth to max(2 * capacity, length + 32), failing with OutOfMemory;
//   - each read goes into the vector's spare capacity as it is: zeroing it
//     first, for readers that have only read(), doubled their time.
VORX_API Result<usize> default_read_to_end(Read& r, Vec<u8>& buf, Option<usize> size_hint = core::None);

// read_to_string over any read-to-end step: `append` appends to the vector
// it is given. The appended bytes stay only when they are valid UTF-8.
VORX_API Result<usize> append_to_string(String& buf, Result<usize> (*append)(void*, Vec<u8>&), void* ctx);

VORX_API Result<usize> default_read_vectored(Read& r, Slice<IoSliceMut> bufs);
VORX_API Result<void> default_read_exact(Read& r, Slice<u8> buf);
VORX_API Result<usize> default_read_to_string(Read& r, String& buf);
VORX_API Result<void> default_read_buf(Read& r, BorrowedCursor cursor);
VORX_API Result<void> default_read_buf_exact(Read& r, BorrowedCursor cursor);


}  // namespace vorx::alloc::io
