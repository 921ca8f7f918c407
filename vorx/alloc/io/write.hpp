// Write: the byte-sink interface of files, pipes, sockets, standard output
// and the buffered writers.
//
//   vorx::io::Result<void> r = out.write_all(vorx::io::as_bytes("hello\n"));
//   vorx::write<"{} of {}\n">(out, done, total);     // formatted, io::Result<void>
//
// An implementation provides `write` (one attempt; it may write fewer bytes
// than given) and `flush`; the others have working defaults that a type
// overrides when it can do better (one writev for a vectored write, one
// loop without virtual calls for write_all).
#pragma once

#include "vorx/alloc/io/io_slice.hpp"
#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/fmt/arguments.hpp"
#include "vorx/core/fmt/compile/format_args.hpp"
#include "vorx/core/io/error.hpp"
#include "vorx/core/slice/slice.hpp"

namespace vorx::alloc::io {

using core::io::Error;
using core::io::ErrorKind;
template <class T>
using Result = core::io::Result<T>;

// The operation table (and type record) of the interface is in the library:
// programs that only use the standard streams need no C++ runtime for it.
class VORX_API Write {
 public:
  // Writes some prefix of `buf`; returns how many bytes. 0 means the sink
  // takes no more (or `buf` was empty).
  virtual Result<usize> write(Slice<const u8> buf) = 0;

  // Writes from several buffers in order; returns the total written. The
  // default writes the first non-empty buffer.
  virtual Result<usize> write_vectored(Slice<const IoSlice> bufs);

  // Sends buffered bytes on to their destination.
  virtual Result<void> flush() = 0;

  // Writes all of `buf`, retrying interrupted calls; a write of 0 bytes
  // ends with "failed to write whole buffer" (WriteZero).
  virtual Result<void> write_all(Slice<const u8> buf);

  // Writes every buffer completely; `bufs` is consumed as it goes (the
  // slices are advanced in place).
  virtual Result<void> write_all_vectored(Slice<IoSlice> bufs);

  // Renders `args` with write_all. An error of the sink is returned; a
  // formatting function that fails while the sink did not panics.
  virtual Result<void> write_fmt(const core::fmt::Arguments& args);

 protected:
  Write() = default;
  Write(const Write&) = default;
  Write& operator=(const Write&) = default;
  ~Write() = default;
};

// The loops behind the defaults, for implementations that override the
// virtual members and still want the shared behaviour.
VORX_API Result<void> default_write_all(Write& out, Slice<const u8> buf);
VORX_API Result<void> default_write_all_vectored(Write& out, Slice<IoSlice> bufs);
VORX_API Result<usize> default_write_vectored(Write& out, Slice<const IoSlice> bufs);
VORX_API Result<void> default_write_fmt(Write& out, const core::fmt::Arguments& args);


// The panic of a formatted write whose formatting failed while the sink
// did not: "a formatting trait implementation returned an error when the
// underlying stream did not".
[[noreturn]] VORX_API VORX_COLD void formatting_failed_without_error();

// Drops the first `n` bytes of a run of slices: whole slices first, then
// part of the next. Returns the slices still to write.
VORX_API Slice<IoSlice> advance_slices(Slice<IoSlice> bufs, usize n);

}  // namespace vorx::alloc::io

namespace vorx {

// Renders a compile-time format string into a byte sink (any io::Write):
// the sink's write_fmt over format_args<S>, so an error of the sink is
// returned as an io::Error.
template <core::fmt::compile::FormatString S, class Out, class... Args>
  requires std::is_base_of_v<alloc::io::Write, Out>
core::io::Result<void> write(Out& out, const Args&... args) {
  return out.write_fmt(format_args<S>(args...));
}

}  // namespace vorx
