#include "vorx/std/sys/stdio/std_descriptors.hpp"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include "vorx/std/sys/pal/unix/cvt.hpp"

namespace vorx::sys::stdio {

namespace {

using pal::unix::cvt;

constexpr int STD_COUNT = 3;

// Opens the closed descriptor `fd` on /dev/null: the kernel hands out the
// lowest free number, which is `fd` because the lower ones are open by now.
// `null` is the /dev/null descriptor obtained so far (-1 for none).
void reopen(int& null) noexcept {
  if (null >= 0 && cvt("dup", [&] { return ::dup(null); }).is_ok()) return;
  auto opened = cvt("open", [] { return ::open("/dev/null", O_RDWR); });
  if (opened.is_err()) ::abort();
  null = opened.value();
}

bool by_poll() noexcept {
  struct pollfd fds[STD_COUNT] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  for (;;) {
    auto r = cvt("poll", [&] { return ::poll(fds, STD_COUNT, 0); });
    if (r.is_ok()) break;
    switch (*r.error().raw_os_error()) {
      case EINTR: continue;
      case EAGAIN:
      case ENOMEM:
      case EINVAL: return false;
      default: ::abort();
    }
  }
  int null = -1;
  for (const struct pollfd& p : fds)
    if (p.revents & POLLNVAL) reopen(null);
  return true;
}

void by_fcntl() noexcept {
  int null = -1;
  for (int fd = 0; fd < STD_COUNT; ++fd) {
    auto r = cvt("fcntl", [&] { return ::fcntl(fd, F_GETFD); });
    if (r.is_err() && r.error().raw_os_error() == core::Some(EBADF)) reopen(null);
  }
}

}  // namespace

void open_closed_std_descriptors() noexcept {
  if (!by_poll()) by_fcntl();
}

}  // namespace vorx::sys::stdio
