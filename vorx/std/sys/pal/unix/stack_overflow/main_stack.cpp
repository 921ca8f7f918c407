#include "vorx/std/sys/pal/unix/stack_overflow/main_stack.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

// The address the dynamic loader recorded as the top of the initial
// thread's stack (the C library's own answer starts from it too).
extern "C" void* __libc_stack_end;

namespace vorx::sys::pal::unix::main_stack {

namespace {

int hex_digit(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// A line reads "from-to perms offset dev inode path"; only the two
// addresses matter. A line whose addresses do not parse is skipped whole and
// does not count as the mapping below the next one.
void MapsScanner::feed(const char* p, usize n) noexcept {
  for (usize i = 0; i < n && !found_; ++i) {
    const char c = p[i];
    if (c == '\n') {
      if (state_ == State::To) end_of_range();
      state_ = State::From;
      bad_line_ = false;
      from_ = to_ = 0;
      continue;
    }
    if (bad_line_ || state_ == State::Rest) continue;
    const int d = hex_digit(c);
    if (state_ == State::From) {
      if (d >= 0) from_ = from_ << 4 | static_cast<usize>(d);
      else if (c == '-') state_ = State::To;
      else bad_line_ = true;
    } else if (d >= 0) {
      to_ = to_ << 4 | static_cast<usize>(d);
    } else {
      end_of_range();
      state_ = State::Rest;
    }
  }
}

void MapsScanner::end_of_range() noexcept {
  const usize top = snap_.top_word;
  if (from_ <= top && top < to_) {
    const usize stack_end = (top & ~(snap_.page - 1)) + snap_.page;
    // The limit less what the mapping holds above the top word's page,
    // whole pages, and never past the mapping below (the limit may be
    // infinite, or larger than the gap).
    usize size = static_cast<usize>(snap_.limit) - (to_ - stack_end);
    size &= ~(snap_.page - 1);
    if (size > stack_end - last_to_) size = stack_end - last_to_;
    lowest_ = stack_end - size;
    found_ = true;
    return;
  }
  last_to_ = to_;
}

Option<usize> MapsScanner::finish() const noexcept {
  if (!found_) return core::None;
  return core::Some(lowest_);
}

Option<Snapshot> snapshot(usize page) noexcept {
  struct rlimit limit;
  if (::getrlimit(RLIMIT_STACK, &limit) != 0) return core::None;
  return core::Some(Snapshot{reinterpret_cast<usize>(__libc_stack_end), limit.rlim_cur, page});
}

// Called from the signal handler: plain system calls, a buffer on the
// (alternate) stack, errno left as it was found.
Option<usize> lowest_address(const Snapshot& s) noexcept {
  const int saved_errno = errno;
  MapsScanner scanner(s);
  const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    char buf[2048];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      scanner.feed(buf, static_cast<usize>(n));
    }
    ::close(fd);
  }
  errno = saved_errno;
  return scanner.finish();
}

}  // namespace vorx::sys::pal::unix::main_stack
