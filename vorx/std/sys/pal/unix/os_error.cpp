#include "vorx/std/sys/pal/unix/os_error.hpp"

#include <errno.h>
#include <string.h>

#include <array>

#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/panicking/panicking.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/core/str/utf8.hpp"

// The XSI strerror_r, which fills the caller's buffer; the C library's
// headers offer it under this name only outside GNU mode.
extern "C" int __xpg_strerror_r(int errnum, char* buf, size_t buflen) noexcept;

namespace vorx::sys::pal::unix::os {

using core::io::ErrorKind;

namespace {

struct ErrnoKind {
  int code;
  ErrorKind kind;
};

// Every errno with a category of its own; all others are Uncategorized.
constexpr ErrnoKind DECODED[] = {
    {EPERM, ErrorKind::PermissionDenied},
    {EACCES, ErrorKind::PermissionDenied},
    {ENOENT, ErrorKind::NotFound},
    {EINTR, ErrorKind::Interrupted},
    {EIO, ErrorKind::InputOutputError},
    {E2BIG, ErrorKind::ArgumentListTooLong},
    {EAGAIN, ErrorKind::WouldBlock},  // also EWOULDBLOCK
    {ENOMEM, ErrorKind::OutOfMemory},
    {EBUSY, ErrorKind::ResourceBusy},
    {EEXIST, ErrorKind::AlreadyExists},
    {EXDEV, ErrorKind::CrossesDevices},
    {ENOTDIR, ErrorKind::NotADirectory},
    {EISDIR, ErrorKind::IsADirectory},
    {EINVAL, ErrorKind::InvalidInput},
    {ENFILE, ErrorKind::TooManyOpenFiles},
    {EMFILE, ErrorKind::TooManyOpenFiles},
    {ETXTBSY, ErrorKind::ExecutableFileBusy},
    {EFBIG, ErrorKind::FileTooLarge},
    {ENOSPC, ErrorKind::StorageFull},
    {ESPIPE, ErrorKind::NotSeekable},
    {EROFS, ErrorKind::ReadOnlyFilesystem},
    {EMLINK, ErrorKind::TooManyLinks},
    {EPIPE, ErrorKind::BrokenPipe},
    {EDEADLK, ErrorKind::Deadlock},  // also EDEADLOCK on this platform
    {ENAMETOOLONG, ErrorKind::InvalidFilename},
    {ENOSYS, ErrorKind::Unsupported},
    {EOPNOTSUPP, ErrorKind::Unsupported},  // also ENOTSUP
    {ENOTEMPTY, ErrorKind::DirectoryNotEmpty},
    {ELOOP, ErrorKind::FilesystemLoop},
    {EADDRINUSE, ErrorKind::AddrInUse},
    {EADDRNOTAVAIL, ErrorKind::AddrNotAvailable},
    {ENETDOWN, ErrorKind::NetworkDown},
    {ENETUNREACH, ErrorKind::NetworkUnreachable},
    {ECONNABORTED, ErrorKind::ConnectionAborted},
    {ECONNRESET, ErrorKind::ConnectionReset},
    {ENOTCONN, ErrorKind::NotConnected},
    {ETIMEDOUT, ErrorKind::TimedOut},
    {ECONNREFUSED, ErrorKind::ConnectionRefused},
    {EHOSTUNREACH, ErrorKind::HostUnreachable},
    {EINPROGRESS, ErrorKind::InProgress},
    {ESTALE, ErrorKind::StaleNetworkFileHandle},
    {EDQUOT, ErrorKind::QuotaExceeded},
};

constexpr int max_decoded_code() {
  int max = 0;
  for (const ErrnoKind& e : DECODED) max = e.code > max ? e.code : max;
  return max;
}

// A byte per code from 1 to the largest decoded one, indexed by code - 1.
constexpr auto KIND_BY_CODE = [] {
  std::array<ErrorKind, max_decoded_code()> table{};
  for (ErrorKind& k : table) k = ErrorKind::Uncategorized;
  for (const ErrnoKind& e : DECODED) table[e.code - 1] = e.kind;
  return table;
}();

constexpr usize MESSAGE_BUFFER_SIZE = 128;

}  // namespace

core::fmt::Result write_utf8_lossy(const u8* text, usize size, core::fmt::Formatter& f) {
  usize start = 0, i = 0;
  while (i < size) {
    const core::str::utf8::Sequence seq = core::str::utf8::next_sequence(text + i, size - i);
    if (seq.valid) {
      i += seq.len;
      continue;
    }
    VORX_TRY(f.write_str(Str(reinterpret_cast<const char*>(text) + start, i - start)));
    VORX_TRY(f.write_str("\uFFFD"));
    i += seq.len;
    start = i;
  }
  return f.write_str(Str(reinterpret_cast<const char*>(text) + start, size - start));
}

i32 errno_value() noexcept { return errno; }

ErrorKind decode_error_kind(i32 code) noexcept {
  if (code < 1 || code > static_cast<i32>(KIND_BY_CODE.size())) return ErrorKind::Uncategorized;
  return KIND_BY_CODE[static_cast<usize>(code - 1)];
}

bool is_interrupted(i32 code) noexcept { return code == EINTR; }

core::fmt::Result format_error(i32 code, core::fmt::Formatter& f) {
  char buf[MESSAGE_BUFFER_SIZE] = {};
  if (__xpg_strerror_r(code, buf, sizeof buf) < 0) {
    static constexpr core::panicking::Location WHERE{"std/src/sys/io/error/unix", 223, 13};
    core::panicking::panic("strerror_r failure", WHERE);
  }
  return write_utf8_lossy(reinterpret_cast<const u8*>(buf), strnlen(buf, sizeof buf), f);
}

const core::io::error::os_functions::OsFunctions OS_FUNCTIONS_RECORD{
    &format_error, &decode_error_kind, &is_interrupted};

namespace {
// Installed as the library loads, so that an OS error made from a raw code
// before any failed call still decodes and prints; making an error from
// errno installs it again (a no-op) in case this has not run yet.
[[gnu::constructor]] void install_at_load() { install_os_functions(); }
}  // namespace

}  // namespace vorx::sys::pal::unix::os

// Declared with the error value in core, which cannot reach errno itself.
namespace vorx::core::io {

Error Error::last_os_error() noexcept {
  const i32 code = sys::pal::unix::os::errno_value();
  sys::pal::unix::os::install_os_functions();
  return from_raw_os_error(code);
}

}  // namespace vorx::core::io
