/*
 * Implements the handles for descriptors 0, 1 and 2 over one process-wide instance each, output
 * behind a re-entrant lock and a borrow cell, input behind a mutex. An unlocked handle takes the
 * lock for one call and forwards to its lock type, which reaches the shared writer or reader.
 * Standard output goes through a line shim over the instance's buffer, and formatted text is first
 * staged on the stack. _print and _eprint try the output capture first and turn a write error into
 * a panic. At exit the clean-up swaps the buffered writer for an unbuffered one under the same
 * lock.
 */
#include "vorx/std/io/stdio.hpp"

#include <memory>
#include <new>

#include "vorx/core/fmt/builders.hpp"
#include "vorx/core/fmt/builtin.hpp"
#include "vorx/core/fmt/compile/format_args.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/io/error.hpp"
#include "vorx/core/panicking/panicking.hpp"
#include "vorx/std/io/capture.hpp"
#include "vorx/std/sync/once.hpp"
#include "vorx/std/sys/io/fd_ops.hpp"

namespace vorx::io {

using core::Ok;
using internal::StderrInner;
using internal::StdinInner;
using internal::StdoutCell;
using internal::StdoutInner;
using internal::StdoutWriter;
using sys::stdio::StderrRaw;
using sys::stdio::StdinRaw;
using sys::stdio::StdoutRaw;
using LineShim = alloc::io::LineWriterShim<StdoutRaw>;

namespace {

constexpr usize STDIN_BUFFER_SIZE = 8192;
constexpr usize STDOUT_BUFFER_SIZE = 1024;

// Storage for a process-wide object made on first use and never destroyed:
// output still buffered when the process ends is written by the exit
// flush, not by a destructor racing other threads' prints.
template <class T>
union Forever {
  // Making `none` the active member builds no T, so a static of this type can be
  // constant-initialised; `value` may be used only after a placement new has built it.
  constexpr Forever() noexcept : none() {}
  ~Forever() {}
  char none;
  T value;
};

// Constant initialisation lets another file's static constructor print before dynamic
// initialisation is over. Each Once guards the single construction of the instance after it;
// standard error is built in place and needs none.
constinit sync::Once STDOUT_ONCE;
constinit Forever<StdoutInner> STDOUT_INSTANCE;
constinit sync::Once STDIN_ONCE;
constinit Forever<StdinInner> STDIN_INSTANCE;
constinit StderrInner STDERR_INSTANCE{std::in_place, std::in_place};

// Call only from inside STDOUT_ONCE: a second placement new would overwrite a live writer and lose
// its buffered bytes. The capacity is 1024 from stdout() and 0 from cleanup().
void make_stdout(usize capacity) {
  new (&STDOUT_INSTANCE.value) StdoutInner(std::in_place, std::in_place, capacity, StdoutRaw());
}

// Presents the line rules of the borrowed standard-output writer as a
// Write, so the formatting adapter can feed it.
class ShimWrite final : public Write {
 public:
  explicit ShimWrite(StdoutWriter& w) noexcept : shim_(w.buffered()) {}
  Result<usize> write(Slice<const u8> buf) override { return shim_.write(buf); }
  Result<void> write_all(Slice<const u8> buf) override { return shim_.write_all(buf); }
  Result<usize> write_vectored(Slice<const IoSlice> bufs) override { return shim_.write_vectored(bufs); }
  Result<void> flush() override { return shim_.flush(); }

 private:
  LineShim shim_;
};

// Gathers the pieces of one formatted text on the stack and hands them to
// the line writer in few large calls (usually one per line) instead of one
// per piece; the bytes and the write calls that reach the descriptor are
// the same. Pieces that arrived before a panic still reach the writer.
struct StagedText {
  static constexpr usize SIZE = 256;

  LineShim& shim;
  Option<Error> error;
  usize len = 0;
  char buf[SIZE];

  explicit StagedText(LineShim& s) noexcept : shim(s) {}
  StagedText(const StagedText&) = delete;
  ~StagedText() { drain(); }

  // With 200 bytes staged, a text of 56 still fits; one of 57 drains the buffer first and is then
  // staged at its start; one of 300 drains and goes straight to the shim. `len` never exceeds
  // SIZE, so the subtraction cannot wrap.
  core::fmt::Result write_str(Str text) {
    if (text.size() <= SIZE - len) [[likely]] {
      __builtin_memcpy(buf + len, text.data(), text.size());
      len += text.size();
      return Ok();
    }
    if (!drain()) return core::Err(core::fmt::Error{});
    if (text.size() <= SIZE) {
      __builtin_memcpy(buf, text.data(), text.size());
      len = text.size();
      return Ok();
    }
    return keep(shim.write_all(as_bytes(text)));
  }

  // Passes on what is staged; false when that failed.
  bool drain() {
    if (len == 0) return error.is_none();
    const usize n = len;
    // Reset before the write, so that bytes whose write failed or panicked are not sent again by
    // the destructor's drain.
    len = 0;
    return keep(shim.write_all(Slice<const u8>(reinterpret_cast<const u8*>(buf), n))).is_ok();
  }

  // A formatting error carries no cause, so the first I/O error is kept in `error` for write_fmt
  // to return; later ones are dropped.
  core::fmt::Result keep(Result<void> r) {
    if (r.is_ok()) return Ok();
    if (error.is_none()) error = core::Some(std::move(r.error()));
    return core::Err(core::fmt::Error{});
  }
};

// Hands descriptor `fd` over (see Stdout::take_fd): /dev/null takes its
// number, the caller gets a duplicate. `flush` runs between the two.
template <class F>
Result<OwnedFd> take_std_fd(int fd, F&& flush) {
  // Both new descriptors are obtained before anything changes, so a failure up to the flush leaves
  // `fd` as it was. The flush must come before fd_dup2, or the buffered bytes would end up in
  // /dev/null.
  OwnedFd null(VORX_TRY(sys::io::open_dev_null()));
  OwnedFd dup(VORX_TRY(sys::io::fd_duplicate(fd)));
  VORX_TRY(flush());
  VORX_TRY(sys::io::fd_dup2(null.as_raw_fd(), fd));
  return Ok(std::move(dup));
}

[[noreturn]] VORX_COLD void print_failed(Str label, const Error& error) {
  static constexpr core::panicking::Location WHERE{"std/src/io/stdio", 1209, 9};
  core::panicking::panic_fmt(vorx::format_args<"failed printing to {}: {}">(label, error), WHERE);
}

// Takes no lock, so a handle can be debug-printed while another thread holds its stream.
core::fmt::Result debug_handle(core::fmt::Formatter& f, Str name) {
  return f.debug_struct(name).finish_non_exhaustive();
}

}  // namespace

// ---------------------------------------------------------------- handles

Stdout stdout() {
  // The capacity counts only if this call creates the writer; after cleanup() the Once is already
  // done and the unbuffered writer is returned.
  STDOUT_ONCE.call_once([] { make_stdout(STDOUT_BUFFER_SIZE); });
  return Stdout(&STDOUT_INSTANCE.value);
}

Stderr stderr() { return Stderr(&STDERR_INSTANCE); }

Stdin stdin() {
  STDIN_ONCE.call_once(
      [] { new (&STDIN_INSTANCE.value) StdinInner(std::in_place, STDIN_BUFFER_SIZE, StdinRaw()); });
  return Stdin(&STDIN_INSTANCE.value);
}

// ---------------------------------------------------------------- stdout

StdoutLock Stdout::lock() const { return StdoutLock(inner_->lock()); }
// The temporary lock lives until the end of the full expression, so it covers the whole call,
// including all the pieces of one write_fmt. Between two calls another thread's output may come
// in.
Result<usize> Stdout::write(Slice<const u8> buf) { return lock().write(buf); }
Result<usize> Stdout::write_vectored(Slice<const IoSlice> bufs) { return lock().write_vectored(bufs); }
Result<void> Stdout::write_all(Slice<const u8> buf) { return lock().write_all(buf); }
Result<void> Stdout::write_all_vectored(Slice<IoSlice> bufs) { return lock().write_all_vectored(bufs); }
Result<void> Stdout::flush() { return lock().flush(); }
Result<void> Stdout::write_fmt(const core::fmt::Arguments& args) { return lock().write_fmt(args); }
Result<OwnedFd> Stdout::take_fd() { return lock().take_fd(); }
core::fmt::Result Stdout::fmt_debug(core::fmt::Formatter& f) const { return debug_handle(f, "Stdout"); }

// The borrow is a temporary too and ends with the statement, so successive calls on one lock do
// not collide.
Result<usize> StdoutLock::write(Slice<const u8> buf) { return LineShim(guard_->borrow_mut()->buffered()).write(buf); }
Result<usize> StdoutLock::write_vectored(Slice<const IoSlice> bufs) {
  return LineShim(guard_->borrow_mut()->buffered()).write_vectored(bufs);
}
Result<void> StdoutLock::write_all(Slice<const u8> buf) {
  return LineShim(guard_->borrow_mut()->buffered()).write_all(buf);
}
Result<void> StdoutLock::write_all_vectored(Slice<IoSlice> bufs) {
  // Named so that the borrow outlasts `w`, whose shim works on the buffer of the borrowed writer.
  auto cell = guard_->borrow_mut();
  ShimWrite w(*cell);
  return alloc::io::default_write_all_vectored(w, bufs);
}
Result<void> StdoutLock::flush() { return guard_->borrow_mut()->flush(); }
// One borrow for the whole text: a formatting function that prints to
// standard output again meets "already borrowed".
Result<void> StdoutLock::write_fmt(const core::fmt::Arguments& args) {
  auto cell = guard_->borrow_mut();
  LineShim shim(cell->buffered());
  // Declared last and therefore destroyed first: its destructor may still drain into `shim`, which
  // needs the borrow in `cell`.
  StagedText staged{shim};
  if (core::fmt::write(core::fmt::Write::of(staged), args).is_ok()) {
    // Drained by hand because an error met in the destructor could no longer be returned. `error`
    // is checked even after success, since a formatting function may have ignored a failed write.
    staged.drain();
    if (staged.error.is_some()) return core::Err(std::move(*staged.error));
    return Ok();
  }
  if (staged.error.is_some()) return core::Err(std::move(*staged.error));
  // Reached when a formatting function reported failure although no write had failed.
  alloc::io::formatting_failed_without_error();
}
Result<OwnedFd> StdoutLock::take_fd() {
  // Flushes while descriptor 1 still names the old target; if that fails, the error is returned
  // and the descriptor stays in place.
  return take_std_fd(1, [&] { return guard_->borrow_mut()->buffered().flush_buf(); });
}
core::fmt::Result StdoutLock::fmt_debug(core::fmt::Formatter& f) const { return debug_handle(f, "StdoutLock"); }

// ---------------------------------------------------------------- stderr

StderrLock Stderr::lock() const { return StderrLock(inner_->lock()); }
Result<usize> Stderr::write(Slice<const u8> buf) { return lock().write(buf); }
Result<usize> Stderr::write_vectored(Slice<const IoSlice> bufs) { return lock().write_vectored(bufs); }
Result<void> Stderr::write_all(Slice<const u8> buf) { return lock().write_all(buf); }
Result<void> Stderr::write_all_vectored(Slice<IoSlice> bufs) { return lock().write_all_vectored(bufs); }
Result<void> Stderr::flush() { return lock().flush(); }
Result<void> Stderr::write_fmt(const core::fmt::Arguments& args) { return lock().write_fmt(args); }
Result<OwnedFd> Stderr::take_fd() { return lock().take_fd(); }
core::fmt::Result Stderr::fmt_debug(core::fmt::Formatter& f) const { return debug_handle(f, "Stderr"); }

Result<usize> StderrLock::write(Slice<const u8> buf) { return guard_->borrow_mut()->write(buf); }
Result<usize> StderrLock::write_vectored(Slice<const IoSlice> bufs) {
  return guard_->borrow_mut()->write_vectored(bufs);
}
Result<void> StderrLock::write_all(Slice<const u8> buf) { return guard_->borrow_mut()->write_all(buf); }
Result<void> StderrLock::write_all_vectored(Slice<IoSlice> bufs) {
  return guard_->borrow_mut()->write_all_vectored(bufs);
}
Result<void> StderrLock::flush() { return guard_->borrow_mut()->flush(); }
Result<void> StderrLock::write_fmt(const core::fmt::Arguments& args) {
  // The borrow lasts until formatting ends, so a formatting function that itself prints to
  // standard error finds the cell already borrowed.
  return guard_->borrow_mut()->write_fmt(args);
}
Result<OwnedFd> StderrLock::take_fd() {
  return take_std_fd(2, []() -> Result<void> { return Ok(); });
}
core::fmt::Result StderrLock::fmt_debug(core::fmt::Formatter& f) const { return debug_handle(f, "StderrLock"); }

// ---------------------------------------------------------------- stdin

StdinLock Stdin::lock() const { return StdinLock(inner_->lock()); }
// Unlike the output locks, this mutex is not re-entrant: a thread that holds a StdinLock must read
// through it and not through a Stdin handle.
Result<usize> Stdin::read(Slice<u8> buf) { return lock().read(buf); }
Result<usize> Stdin::read_vectored(Slice<IoSliceMut> bufs) { return lock().read_vectored(bufs); }
Result<usize> Stdin::read_to_end(Vec<u8>& buf) { return lock().read_to_end(buf); }
Result<usize> Stdin::read_to_string(String& buf) { return lock().read_to_string(buf); }
Result<void> Stdin::read_exact(Slice<u8> buf) { return lock().read_exact(buf); }
Result<void> Stdin::read_buf(BorrowedCursor cursor) { return lock().read_buf(cursor); }
Result<void> Stdin::read_buf_exact(BorrowedCursor cursor) { return lock().read_buf_exact(cursor); }
// One lock covers the whole line, so two threads reading lines do not split one between them.
// StdinLock inherits read_line from BufRead.
Result<usize> Stdin::read_line(String& buf) { return lock().read_line(buf); }
Result<OwnedFd> Stdin::take_fd() { return lock().take_fd(); }
core::fmt::Result Stdin::fmt_debug(core::fmt::Formatter& f) const { return debug_handle(f, "Stdin"); }

Result<usize> StdinLock::read(Slice<u8> buf) { return guard_->read(buf); }
Result<usize> StdinLock::read_vectored(Slice<IoSliceMut> bufs) { return guard_->read_vectored(bufs); }
Result<usize> StdinLock::read_to_end(Vec<u8>& buf) { return guard_->read_to_end(buf); }
Result<usize> StdinLock::read_to_string(String& buf) { return guard_->read_to_string(buf); }
Result<void> StdinLock::read_exact(Slice<u8> buf) { return guard_->read_exact(buf); }
Result<void> StdinLock::read_buf(BorrowedCursor cursor) { return guard_->read_buf(cursor); }
Result<void> StdinLock::read_buf_exact(BorrowedCursor cursor) { return guard_->read_buf_exact(cursor); }
Result<Slice<const u8>> StdinLock::fill_buf() { return guard_->fill_buf(); }
// `n` must not exceed the length of the slice that fill_buf last returned.
void StdinLock::consume(usize n) { guard_->consume(n); }
Result<OwnedFd> StdinLock::take_fd() {
  // There is nothing to write out for input, so the flush step is empty; the reader and its
  // buffered bytes are left alone.
  return take_std_fd(0, []() -> Result<void> { return Ok(); });
}
core::fmt::Result StdinLock::fmt_debug(core::fmt::Formatter& f) const { return debug_handle(f, "StdinLock"); }

// ---------------------------------------------------------------- printing

void _print(const core::fmt::Arguments& args) {
  // Captured text ends here, so standard output is neither locked nor created for it.
  if (internal::print_to_buffer_if_capture_used(args)) return;
  Result<void> r = stdout().write_fmt(args);
  if (r.is_err()) [[unlikely]]
    print_failed("stdout", r.error());
}

void _eprint(const core::fmt::Arguments& args) {
  if (internal::print_to_buffer_if_capture_used(args)) return;
  Result<void> r = stderr().write_fmt(args);
  if (r.is_err()) [[unlikely]]
    print_failed("stderr", r.error());
}

void attempt_print_to_stderr(const core::fmt::Arguments& args) {
  // Errors do not go to print_failed as in _eprint, because that would start a panic from within
  // the runtime's own diagnostics.
  if (internal::print_to_buffer_if_capture_used(args)) return;
  (void)stderr().write_fmt(args);
}

// ---------------------------------------------------------------- exit

void internal::cleanup() {
  bool created_now = false;
  // If standard output was never used, this claims the Once with a writer of capacity 0. Later
  // prints then get that writer, and with nothing buffered there is no more to do.
  STDOUT_ONCE.call_once([&] {
    make_stdout(0);
    created_now = true;
  });
  if (created_now) return;
  // Never wait for another thread that holds standard output.
  Option<sync::ReentrantLockGuard<StdoutCell>> guard = STDOUT_INSTANCE.value.try_lock();
  // Giving up leaves the other thread's buffered text unwritten, but waiting could hang the exit
  // if that thread never lets go.
  if (guard.is_none()) return;
  auto cell = (**guard).borrow_mut();
  // The old writer writes out what it holds as it goes (errors dropped);
  // from here on every print reaches the descriptor at once.
  StdoutWriter unbuffered(0, StdoutRaw());
  // The replacement is built beforehand, so only a move separates destruction from construction.
  // The cell must hold a live writer again, as existing handles still point to this instance.
  std::destroy_at(&*cell);
  std::construct_at(&*cell, std::move(unbuffered));
}

}  // namespace vorx::io
