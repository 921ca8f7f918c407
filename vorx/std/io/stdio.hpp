// The standard streams: process-wide handles to descriptors 0, 1 and 2.
//
//   vorx::println<"{} of {}">(done, total);          // through stdout()
//   auto out = vorx::io::stdout().lock();            // hold it for a batch
//   vorx::write<"{}\n">(out, line).unwrap();
//   vorx::String name;
//   vorx::io::stdin().read_line(name).unwrap();
//
// Standard output is line-buffered (1024 bytes): complete lines reach the
// descriptor at once, in one write each. Standard input reads through an
// 8192-byte buffer; standard error has none. Output streams are serialised
// by a re-entrant lock, so a thread holding `stdout().lock()` may still
// print; input by a mutex. Every call on an unlocked handle takes the lock
// for that call alone. A closed standard descriptor is not an error: output
// to it is dropped, input from it is the end of input.
#pragma once

#include <utility>

#include "vorx/alloc/io/buf_read.hpp"
#include "vorx/alloc/io/buffered/buf_reader.hpp"
#include "vorx/alloc/io/buffered/buf_writer.hpp"
#include "vorx/alloc/io/buffered/line_writer.hpp"
#include "vorx/alloc/io/io_slice.hpp"
#include "vorx/alloc/io/read.hpp"
#include "vorx/alloc/io/write.hpp"
#include "vorx/core/base/export.hpp"
#include "vorx/core/fmt/arguments.hpp"
#include "vorx/std/io/internal/borrow_cell.hpp"
#include "vorx/std/io/owned_fd.hpp"
#include "vorx/std/sync/nonpoison/mutex.hpp"
#include "vorx/std/sync/reentrant_lock.hpp"
#include "vorx/std/sys/stdio/stdio_raw.hpp"

namespace vorx::io {

using alloc::io::as_bytes;
using alloc::io::BorrowedBuf;
using alloc::io::BorrowedCursor;
using alloc::io::BufRead;
using alloc::io::BufReader;
using alloc::io::BufWriter;
using alloc::io::IoSlice;
using alloc::io::IoSliceMut;
using alloc::io::LineWriter;
using alloc::io::Lines;
using alloc::io::Read;
using alloc::io::Write;
using core::io::Error;
using core::io::ErrorKind;
using core::io::Result;

namespace internal {
using StdoutWriter = LineWriter<sys::stdio::StdoutRaw>;
using StdoutCell = internal::BorrowCell<StdoutWriter>;
using StdoutInner = sync::ReentrantLock<StdoutCell>;
using StderrCell = internal::BorrowCell<sys::stdio::StderrRaw>;
using StderrInner = sync::ReentrantLock<StderrCell>;
using StdinInner = sync::nonpoison::Mutex<BufReader<sys::stdio::StdinRaw>>;
}  // namespace internal

// Standard output held by this thread until the lock goes.
class VORX_API StdoutLock final : public Write {
 public:
  StdoutLock(StdoutLock&&) = default;

  Result<usize> write(Slice<const u8> buf) override;
  Result<usize> write_vectored(Slice<const IoSlice> bufs) override;
  Result<void> write_all(Slice<const u8> buf) override;
  Result<void> write_all_vectored(Slice<IoSlice> bufs) override;
  Result<void> flush() override;
  Result<void> write_fmt(const core::fmt::Arguments& args) override;
  // Moves descriptor 1 out (see Stdout::take_fd).
  Result<OwnedFd> take_fd();

  // "StdoutLock { .. }"
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const;

 private:
  friend class Stdout;
  explicit StdoutLock(sync::ReentrantLockGuard<internal::StdoutCell> guard) noexcept
      : guard_(std::move(guard)) {}
  sync::ReentrantLockGuard<internal::StdoutCell> guard_;
};

// A handle to standard output; every operation locks it for its duration.
class VORX_API Stdout final : public Write {
 public:
  StdoutLock lock() const;

  Result<usize> write(Slice<const u8> buf) override;
  Result<usize> write_vectored(Slice<const IoSlice> bufs) override;
  Result<void> write_all(Slice<const u8> buf) override;
  Result<void> write_all_vectored(Slice<IoSlice> bufs) override;
  Result<void> flush() override;
  Result<void> write_fmt(const core::fmt::Arguments& args) override;
  // Hands descriptor 1 over: returns a close-on-exec duplicate of it
  // (numbered 3 or above) after writing out what is buffered, and leaves
  // /dev/null open as descriptor 1.
  Result<OwnedFd> take_fd();

  // "Stdout { .. }"
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const;

 private:
  friend VORX_API Stdout stdout();
  explicit Stdout(const internal::StdoutInner* inner) noexcept : inner_(inner) {}
  const internal::StdoutInner* inner_;
};

class VORX_API StderrLock final : public Write {
 public:
  StderrLock(StderrLock&&) = default;

  Result<usize> write(Slice<const u8> buf) override;
  Result<usize> write_vectored(Slice<const IoSlice> bufs) override;
  Result<void> write_all(Slice<const u8> buf) override;
  Result<void> write_all_vectored(Slice<IoSlice> bufs) override;
  Result<void> flush() override;
  Result<void> write_fmt(const core::fmt::Arguments& args) override;
  Result<OwnedFd> take_fd();

  // "StderrLock { .. }"
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const;

 private:
  friend class Stderr;
  explicit StderrLock(sync::ReentrantLockGuard<internal::StderrCell> guard) noexcept
      : guard_(std::move(guard)) {}
  sync::ReentrantLockGuard<internal::StderrCell> guard_;
};

// A handle to standard error (unbuffered).
class VORX_API Stderr final : public Write {
 public:
  StderrLock lock() const;

  Result<usize> write(Slice<const u8> buf) override;
  Result<usize> write_vectored(Slice<const IoSlice> bufs) override;
  Result<void> write_all(Slice<const u8> buf) override;
  Result<void> write_all_vectored(Slice<IoSlice> bufs) override;
  Result<void> flush() override;
  Result<void> write_fmt(const core::fmt::Arguments& args) override;
  Result<OwnedFd> take_fd();

  // "Stderr { .. }"
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const;

 private:
  friend VORX_API Stderr stderr();
  explicit Stderr(const internal::StderrInner* inner) noexcept : inner_(inner) {}
  const internal::StderrInner* inner_;
};

// Standard input held by this thread until the lock goes.
class VORX_API StdinLock final : public BufRead {
 public:
  StdinLock(StdinLock&&) = default;

  Result<usize> read(Slice<u8> buf) override;
  Result<usize> read_vectored(Slice<IoSliceMut> bufs) override;
  Result<usize> read_to_end(Vec<u8>& buf) override;
  Result<usize> read_to_string(String& buf) override;
  Result<void> read_exact(Slice<u8> buf) override;
  Result<void> read_buf(BorrowedCursor cursor) override;
  Result<void> read_buf_exact(BorrowedCursor cursor) override;
  Result<Slice<const u8>> fill_buf() override;
  void consume(usize n) override;
  // Lines until the end of input, holding the lock meanwhile.
  Lines<StdinLock> lines() && { return Lines<StdinLock>(std::move(*this)); }
  // Moves descriptor 0 out (see Stdout::take_fd); what was buffered stays
  // readable here.
  Result<OwnedFd> take_fd();

  // "StdinLock { .. }"
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const;

 private:
  friend class Stdin;
  explicit StdinLock(sync::nonpoison::MutexGuard<BufReader<sys::stdio::StdinRaw>> guard) noexcept
      : guard_(std::move(guard)) {}
  sync::nonpoison::MutexGuard<BufReader<sys::stdio::StdinRaw>> guard_;
};

// A handle to standard input; every operation locks it for its duration.
class VORX_API Stdin final : public Read {
 public:
  StdinLock lock() const;

  Result<usize> read(Slice<u8> buf) override;
  Result<usize> read_vectored(Slice<IoSliceMut> bufs) override;
  Result<usize> read_to_end(Vec<u8>& buf) override;
  Result<usize> read_to_string(String& buf) override;
  Result<void> read_exact(Slice<u8> buf) override;
  Result<void> read_buf(BorrowedCursor cursor) override;
  Result<void> read_buf_exact(BorrowedCursor cursor) override;
  // Appends the next line (with its newline) to `buf`; 0 at end of input.
  Result<usize> read_line(String& buf);
  // The lines of standard input, without their line ends; locks it.
  Lines<StdinLock> lines() const { return lock().lines(); }
  Result<OwnedFd> take_fd();

  // "Stdin { .. }"
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const;

 private:
  friend VORX_API Stdin stdin();
  explicit Stdin(internal::StdinInner* inner) noexcept : inner_(inner) {}
  internal::StdinInner* inner_;
};

// The handles, creating the input and output instances on first use.
VORX_API Stdout stdout();
VORX_API Stderr stderr();
VORX_API Stdin stdin();

// The entry points of the printing functions: `args` to standard output
// (standard error), or to this thread's output capture when it has one. A
// write error panics with "failed printing to stdout: " and the error.
VORX_API void _print(const core::fmt::Arguments& args);
VORX_API void _eprint(const core::fmt::Arguments& args);
// For the runtime's own diagnostics: as _eprint, errors ignored.
VORX_API void attempt_print_to_stderr(const core::fmt::Arguments& args);

namespace internal {
// Writes out standard output and leaves it unbuffered for the rest of the
// process (creating it so when it was never used). Skipped when another
// thread holds standard output. Run once by the runtime's clean-up.
VORX_API void cleanup();
}  // namespace internal

}  // namespace vorx::io
