#include "vorx/std/sys/pal/unix/os_error.hpp"

#include <errno.h>

#include <array>

#include "vorx/core/result/result.hpp"

namespace vorx::sys::pal::unix::os {

using core::io::ErrorKind;

namespace {

struct ErrnoKind {
  int code;
  ErrorKind kind;
};

// Every errno with a category of its own; all others are Uncategorized.
constexpr ErrnoKind kDecoded[] = {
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
  for (const ErrnoKind& e : kDecoded) max = e.code > max ? e.code : max;
  return max;
}

// A byte per code from 1 to the largest decoded one, indexed by code - 1.
constexpr auto kKindByCode = [] {
  std::array<ErrorKind, max_decoded_code()> table{};
  for (ErrorKind& k : table) k = ErrorKind::Uncategorized;
  for (const ErrnoKind& e : kDecoded) table[e.code - 1] = e.kind;
  return table;
}();

// Interim: the text of a code is written once the formatting engine lands.
core::fmt::Result format_pending(i32, core::fmt::Formatter&) { return Ok(); }

}  // namespace

i32 errno_value() noexcept { return errno; }

ErrorKind decode_error_kind(i32 code) noexcept {
  if (code < 1 || code > static_cast<i32>(kKindByCode.size())) return ErrorKind::Uncategorized;
  return kKindByCode[static_cast<usize>(code - 1)];
}

bool is_interrupted(i32 code) noexcept { return code == EINTR; }

const core::io::error::os_functions::OsFunctions OS_FUNCTIONS_RECORD{
    &format_pending, &decode_error_kind, &is_interrupted};

namespace {
// Installed as the library loads, so that an OS error made from a raw code
// before any failed call still decodes and prints; making an error from
// errno installs it again (a no-op) in case this has not run yet.
[[gnu::constructor]] void install_at_load() { install_os_functions(); }
}  // namespace

}  // namespace vorx::sys::pal::unix::os
