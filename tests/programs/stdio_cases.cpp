// Standard streams seen from outside the process: each mode prints in one
// way and the test compares the bytes on descriptors 1 and 2. Markers
// written straight to descriptor 1 show what had reached it at that point.
#include <pthread.h>
#include <stdlib.h>
#include <string.h>
#include <fcntl.h>
#include <unistd.h>

#include "vorx/vorx.hpp"

namespace {

using vorx::io::as_bytes;

// Goes straight to the descriptor, past the stream's buffer, so the text lands after whatever has
// been flushed and ahead of whatever is still held. A failed write ends in `_exit`, which runs no
// exit handlers and so adds no output of its own.
void marker(const char* m) {
  if (::write(1, m, strlen(m)) < 0) ::_exit(90);
}

// Printing while it is being printed.
struct PrintsWhilePrinted {
  // Nothing goes to the formatter, so the outer line gets no text for this argument. The nested
  // print needs stdout while the same thread is still inside the outer one, so the mode finishes
  // only if that does not deadlock.
  vorx::core::fmt::Result fmt(vorx::core::fmt::Formatter&) const {
    vorx::println<"inner">();
    return vorx::Ok();
  }
};

// The bar shows whether "late" was held back: "late|" if it went out at once, a leading "|" if it
// was still buffered.
void at_exit_print() {
  vorx::print<"late">();
  marker("|");
}

// `arg` points to the write end of a pipe. The byte is sent after the lock is taken and the text
// written, so whoever reads it knows the lock is held. The endless loop keeps the lock's
// destructor from running.
void* hold_stdout(void* arg) {
  auto lock = vorx::io::stdout().lock();
  (void)lock.write_all(as_bytes("held by a thread"));
  // Let main go on while this thread keeps the lock for good.
  if (::write(*static_cast<int*>(arg), "x", 1) < 0) ::_exit(91);
  for (;;) ::pause();
}

void* exit_from_thread(void*) {
  vorx::process::exit(3);
}

vorx::Str filled(const vorx::io::BorrowedBuf& b) {
  return vorx::str::from_utf8(b.filled()).unwrap();
}

// Standard input read into uninitialised space: exactly five bytes through
// the handle, what is buffered through the lock, then more than is left.
void report_read_buf() {
  vorx::u8 storage[64];
  // 0xAA is a UTF-8 continuation byte. If the first read counted a byte it had not written, the
  // text would be malformed and `filled` would fail on its unwrap.
  memset(storage, 0xAA, sizeof storage);
  auto five = vorx::io::BorrowedBuf::uninit(vorx::Slice<vorx::u8>(storage, 5));
  auto exact = vorx::io::stdin().read_buf_exact(five.unfilled());
  if (exact.is_ok()) vorx::println<"exact [{}]">(filled(five));
  else vorx::println<"exact: {} [{}]">(exact.error(), filled(five));
  auto lock = vorx::io::stdin().lock();
  // Takes over the storage under `five`, whose text is already printed. The 64 bytes are an upper
  // limit, as a single `read_buf` may deliver fewer.
  auto some = vorx::io::BorrowedBuf::uninit(vorx::Slice<vorx::u8>(storage, sizeof storage));
  auto once = lock.read_buf(some.unfilled());
  vorx::println<"once {} [{:?}]">(once.is_ok(), filled(some));
  auto eight = vorx::io::BorrowedBuf::uninit(vorx::Slice<vorx::u8>(storage, 8));
  // The error is used without a check, so the input must have fewer than eight bytes left here.
  // Those that did arrive are still shown through `filled(eight)`.
  auto past = lock.read_buf_exact(eight.unfilled());
  vorx::println<"past {:?}: {} [{}]">(past.error().kind(), past.error(), filled(eight));
}

// Status 2 means an unknown mode, while 90 to 95 each mark one failed system call in the set-up,
// so neither passes for a result.
int run(const char* mode) {
  if (!strcmp(mode, "line-markers")) {
    auto out = vorx::io::stdout();
    (void)out.write(as_bytes("a\nb"));
    // With line buffering "a\n" is out by now and b waits for the next newline, so the whole mode
    // gives "a\n[1][2]bc\n[3][4]d\n".
    marker("[1]");
    (void)out.write(as_bytes("c"));
    marker("[2]");
    (void)out.write_all(as_bytes("\n"));
    marker("[3]");
    (void)out.write(as_bytes("d"));
    marker("[4]");
    (void)out.write(as_bytes("\n"));
    return 0;
  }
  if (!strcmp(mode, "closed-stdout")) {
    ::close(1);
    vorx::println<"dropped {}">(1);
    auto r = vorx::io::stdout().flush();
    // Reported on standard error because descriptor 1 is closed and could not carry the answer.
    vorx::eprintln<"flush ok: {}">(r.is_ok());
    return 0;
  }
  if (!strcmp(mode, "closed-stdin")) {
    ::close(0);
    vorx::String line;
    auto n = vorx::io::stdin().read_line(line);
    // The unwrap demands that a closed descriptor reads as a success; treated as end of input it
    // prints "read 0".
    vorx::println<"read {}">(n.unwrap());
    return 0;
  }
  if (!strcmp(mode, "stdin-read-buf")) {
    report_read_buf();
    return 0;
  }
  if (!strcmp(mode, "closed-stdin-read-buf")) {
    ::close(0);
    report_read_buf();
    return 0;
  }
  if (!strcmp(mode, "stdin-lines")) {
    auto lines = vorx::io::stdin().lines();
    while (auto l = lines.next()) vorx::println<"<{}>">(std::move(*l).unwrap());
    return 0;
  }
  if (!strcmp(mode, "stdin-lines-for")) {
    for (auto line : vorx::io::stdin().lines()) vorx::println<"<{}>">(std::move(line).unwrap());
    return 0;
  }
  if (!strcmp(mode, "reentrant")) {
    vorx::println<"outer {}">(PrintsWhilePrinted{});
    return 0;
  }
  if (!strcmp(mode, "broken-pipe")) {
    auto [reader, writer] = vorx::io::pipe().unwrap();
    { auto gone = std::move(reader); }
    // The only reader was closed at the end of the block above. The error kind can be printed only
    // if SIGPIPE does not kill the process first.
    auto r = writer.write_all(as_bytes("nobody reads this"));
    vorx::println<"{:?}">(r.error().kind());
    return 0;
  }
  if (!strcmp(mode, "print-to-broken-pipe")) {
    int fds[2];
    if (::pipe(fds) != 0 || ::dup2(fds[1], 1) < 0) return 92;
    ::close(fds[0]);
    ::close(fds[1]);
    vorx::println<"lost">();
    return 0;
  }
  if (!strcmp(mode, "take-fd")) {
    vorx::print<"before ">();
    // "before " has no newline and may still be buffered, so its place relative to "dup" shows
    // whether it was sent before the descriptor was handed over.
    vorx::io::OwnedFd fd = vorx::io::stdout().take_fd().unwrap();
    if (::write(fd.as_raw_fd(), "dup\n", 4) != 4) return 93;
    vorx::println<"gone to /dev/null">();
    vorx::eprintln<"fd >= 3: {}, cloexec: {}">(fd.as_raw_fd() >= 3, (::fcntl(fd.as_raw_fd(), F_GETFD) & FD_CLOEXEC) != 0);
    return 0;
  }
  if (!strcmp(mode, "flush-at-return")) {
    vorx::print<"pending">();
    return 0;
  }
  if (!strcmp(mode, "flush-at-exit-from-thread")) {
    vorx::print<"pending">();
    pthread_t t;
    pthread_create(&t, nullptr, exit_from_thread, nullptr);
    for (;;) ::pause();
  }
  if (!strcmp(mode, "no-flush-at-abort")) {
    vorx::print<"pending">();
    vorx::process::abort();
  }
  if (!strcmp(mode, "no-flush-while-held")) {
    int fds[2];
    if (::pipe(fds) != 0) return 94;
    pthread_t t;
    pthread_create(&t, nullptr, hold_stdout, &fds[1]);
    char c;
    // Blocks until the other thread owns the lock. That thread never lets go, so an exit that
    // waited for the lock would hang.
    if (::read(fds[0], &c, 1) != 1) return 95;
    return 0;
  }
  if (!strcmp(mode, "unbuffered-after-cleanup")) {
    ::atexit(at_exit_print);
    vorx::print<"x">();
    return 0;
  }
  if (!strcmp(mode, "never-printed")) {
    ::atexit(at_exit_print);
    return 0;
  }
  if (!strcmp(mode, "many-threads")) {
    // Lines from several threads at once: each arrives whole.
    constexpr int THREADS = 8;
    vorx::Vec<vorx::thread::JoinHandle<void>> handles;
    for (int t = 0; t < THREADS; ++t)
      handles.push(vorx::thread::spawn([t] {
        for (int i = 0; i < 500; ++i) vorx::println<"thread {} line {} {}">(t, i, "and some text to make it long");
      }));
    // Without the joins, returning would end the process while threads were still printing their
    // 500 lines each.
    for (auto& h : handles) (void)std::move(h).join();
    return 0;
  }
  if (!strcmp(mode, "bufwriter")) {
    // A second buffer on top of the stream's own: newlines do not push the three lines out, so
    // "[held]" comes before them until the explicit flush.
    vorx::io::BufWriter out(vorx::io::stdout().lock());
    for (int i = 0; i < 3; ++i) vorx::write<"line {}\n">(out, i).unwrap();
    marker("[held]");
    out.flush().unwrap();
    return 0;
  }
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  return vorx::rt::start(argc, argv, [&] { return run(argv[1]); });
}
