/*
 * Each function makes one system call through cvt, which receives the call's name and a lambda
 * that performs it. Lengths and slice counts are cut to what the call accepts, so a transfer can
 * be shorter than asked. Most functions return the byte count; the buffer read moves its cursor
 * instead.
 */
#include "vorx/std/sys/io/fd_io.hpp"

#include <errno.h>
#include <limits.h>
#include <sys/uio.h>
#include <unistd.h>

#include "vorx/std/sys/pal/unix/cvt.hpp"

namespace vorx::sys::io {

using pal::unix::cvt;

static_assert(EBADF == 9, "is_ebadf names the platform's number");
// The vectored calls cast slice arrays straight to iovec arrays, which needs matching layouts.
static_assert(sizeof(IoSlice) == sizeof(struct iovec) && alignof(IoSlice) == alignof(struct iovec));
static_assert(sizeof(IoSliceMut) == sizeof(struct iovec));

namespace {
constexpr usize MAX_CALL = static_cast<usize>(SSIZE_MAX);
usize clamp(usize n) { return n > MAX_CALL ? MAX_CALL : n; }
// With a limit of 1024, 3000 slices become 1024; the rest need another call.
int iov_count(usize n) { return static_cast<int>(n > IOV_MAX ? IOV_MAX : n); }
}  // namespace

Result<usize> fd_read(int fd, Slice<u8> buf) {
  return cvt("read", [&] { return ::read(fd, buf.data(), clamp(buf.size())); }).map([](ssize_t n) {
    return static_cast<usize>(n);
  });
}

Result<void> fd_read_buf(int fd, core::io::BorrowedCursor cursor) {
  const Slice<u8> room = cursor.as_mut();
  const ssize_t n = VORX_TRY(cvt("read", [&] { return ::read(fd, room.data(), clamp(room.size())); }));
  // Reached only after a successful read, so an error leaves the cursor unmoved; end of file
  // advances it by 0.
  cursor.advance(static_cast<usize>(n));
  return core::Ok();
}

Result<usize> fd_read_vectored(int fd, Slice<IoSliceMut> bufs) {
  return cvt("readv", [&] {
           return ::readv(fd, reinterpret_cast<const struct iovec*>(bufs.data()), iov_count(bufs.size()));
         }).map([](ssize_t n) { return static_cast<usize>(n); });
}

Result<usize> fd_write(int fd, Slice<const u8> buf) {
  return cvt("write", [&] { return ::write(fd, buf.data(), clamp(buf.size())); }).map([](ssize_t n) {
    return static_cast<usize>(n);
  });
}

Result<usize> fd_write_vectored(int fd, Slice<const IoSlice> bufs) {
  return cvt("writev", [&] {
           return ::writev(fd, reinterpret_cast<const struct iovec*>(bufs.data()), iov_count(bufs.size()));
         }).map([](ssize_t n) { return static_cast<usize>(n); });
}

}  // namespace vorx::sys::io
