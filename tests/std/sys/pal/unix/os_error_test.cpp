/*
 * Checks how errno values become error kinds, and how that decoding reaches the general Error
 * type. The first tests call the decoder directly, with tables of codes and a sweep over the errno
 * range. The later ones go through Error, which finds the platform's decoder by way of a
 * process-wide record pointer. Tests on the fixture begin with the default record and expect
 * last_os_error to install the platform's one, while the final test expects it to be in place
 * already.
 */
#include "vorx/std/sys/pal/unix/os_error.hpp"

#include <errno.h>
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <thread>
#include <vector>

#include "vorx/std/io/error.hpp"
#include "tests/support/default_os_functions.hpp"

namespace {

using vorx::io::Error;
using vorx::io::ErrorKind;
namespace os = vorx::sys::pal::unix::os;
namespace osf = vorx::core::io::error::os_functions;

// One row of a table. The line is that of the row itself, so a failure inside the shared loop
// still points to the code that caused it.
struct Decoded {
  int line;
  int code;
  ErrorKind kind;
};

// Two names may share a kind, as ENFILE and EMFILE do, or share a number, as EAGAIN and
// EWOULDBLOCK do on Linux.
TEST(DecodeErrorKind, EveryTabledCode) {
  const Decoded cases[] = {
      {__LINE__, EPERM, ErrorKind::PermissionDenied},
      {__LINE__, EACCES, ErrorKind::PermissionDenied},
      {__LINE__, ENOENT, ErrorKind::NotFound},
      {__LINE__, EINTR, ErrorKind::Interrupted},
      {__LINE__, EIO, ErrorKind::InputOutputError},
      {__LINE__, E2BIG, ErrorKind::ArgumentListTooLong},
      {__LINE__, EAGAIN, ErrorKind::WouldBlock},
      {__LINE__, EWOULDBLOCK, ErrorKind::WouldBlock},
      {__LINE__, ENOMEM, ErrorKind::OutOfMemory},
      {__LINE__, EBUSY, ErrorKind::ResourceBusy},
      {__LINE__, EEXIST, ErrorKind::AlreadyExists},
      {__LINE__, EXDEV, ErrorKind::CrossesDevices},
      {__LINE__, ENOTDIR, ErrorKind::NotADirectory},
      {__LINE__, EISDIR, ErrorKind::IsADirectory},
      {__LINE__, EINVAL, ErrorKind::InvalidInput},
      {__LINE__, ENFILE, ErrorKind::TooManyOpenFiles},
      {__LINE__, EMFILE, ErrorKind::TooManyOpenFiles},
      {__LINE__, ETXTBSY, ErrorKind::ExecutableFileBusy},
      {__LINE__, EFBIG, ErrorKind::FileTooLarge},
      {__LINE__, ENOSPC, ErrorKind::StorageFull},
      {__LINE__, ESPIPE, ErrorKind::NotSeekable},
      {__LINE__, EROFS, ErrorKind::ReadOnlyFilesystem},
      {__LINE__, EMLINK, ErrorKind::TooManyLinks},
      {__LINE__, EPIPE, ErrorKind::BrokenPipe},
      {__LINE__, EDEADLK, ErrorKind::Deadlock},
      {__LINE__, EDEADLOCK, ErrorKind::Deadlock},  // the same number here
      {__LINE__, ENAMETOOLONG, ErrorKind::InvalidFilename},
      {__LINE__, ENOSYS, ErrorKind::Unsupported},
      {__LINE__, EOPNOTSUPP, ErrorKind::Unsupported},
      {__LINE__, ENOTSUP, ErrorKind::Unsupported},
      {__LINE__, ENOTEMPTY, ErrorKind::DirectoryNotEmpty},
      {__LINE__, ELOOP, ErrorKind::FilesystemLoop},
      {__LINE__, EADDRINUSE, ErrorKind::AddrInUse},
      {__LINE__, EADDRNOTAVAIL, ErrorKind::AddrNotAvailable},
      {__LINE__, ENETDOWN, ErrorKind::NetworkDown},
      {__LINE__, ENETUNREACH, ErrorKind::NetworkUnreachable},
      {__LINE__, ECONNABORTED, ErrorKind::ConnectionAborted},
      {__LINE__, ECONNRESET, ErrorKind::ConnectionReset},
      {__LINE__, ENOTCONN, ErrorKind::NotConnected},
      {__LINE__, ETIMEDOUT, ErrorKind::TimedOut},
      {__LINE__, ECONNREFUSED, ErrorKind::ConnectionRefused},
      {__LINE__, EHOSTUNREACH, ErrorKind::HostUnreachable},
      {__LINE__, EINPROGRESS, ErrorKind::InProgress},
      {__LINE__, ESTALE, ErrorKind::StaleNetworkFileHandle},
      {__LINE__, EDQUOT, ErrorKind::QuotaExceeded},
  };
  for (const Decoded& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(os::decode_error_kind(c.code), c.kind);
  }
}

// The rows take in zero, negative numbers, both ends of int, gaps in the numbering and real codes
// that have no kind of their own. The decoder has to accept any int, since a raw code can come
// from a caller.
TEST(DecodeErrorKind, EverythingElseIsUncategorized) {
  const Decoded cases[] = {
      {__LINE__, 0, ErrorKind::Uncategorized},
      {__LINE__, -1, ErrorKind::Uncategorized},
      {__LINE__, INT_MIN, ErrorKind::Uncategorized},
      {__LINE__, INT_MAX, ErrorKind::Uncategorized},
      {__LINE__, 41, ErrorKind::Uncategorized},  // unassigned here
      {__LINE__, 58, ErrorKind::Uncategorized},  // unassigned here
      {__LINE__, EDQUOT + 1, ErrorKind::Uncategorized},
      {__LINE__, 133, ErrorKind::Uncategorized},  // EHWPOISON, the last one
      {__LINE__, 1000, ErrorKind::Uncategorized},
      {__LINE__, ESRCH, ErrorKind::Uncategorized},
      {__LINE__, ENXIO, ErrorKind::Uncategorized},
      {__LINE__, ENOEXEC, ErrorKind::Uncategorized},
      {__LINE__, EBADF, ErrorKind::Uncategorized},
      {__LINE__, ECHILD, ErrorKind::Uncategorized},
      {__LINE__, EFAULT, ErrorKind::Uncategorized},
      {__LINE__, ENODEV, ErrorKind::Uncategorized},
      {__LINE__, ENOTTY, ErrorKind::Uncategorized},
      {__LINE__, ERANGE, ErrorKind::Uncategorized},
      {__LINE__, ENOLCK, ErrorKind::Uncategorized},
      {__LINE__, EOVERFLOW, ErrorKind::Uncategorized},
      {__LINE__, EILSEQ, ErrorKind::Uncategorized},
      {__LINE__, ENOTSOCK, ErrorKind::Uncategorized},
      {__LINE__, EAFNOSUPPORT, ErrorKind::Uncategorized},
      {__LINE__, ENOBUFS, ErrorKind::Uncategorized},
      {__LINE__, EISCONN, ErrorKind::Uncategorized},
      {__LINE__, EALREADY, ErrorKind::Uncategorized},
  };
  for (const Decoded& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(os::decode_error_kind(c.code), c.kind);
  }
  // The tabled codes are the only exceptions in the whole errno range.
  int categorized = 0;
  // The sweep runs past the last errno on both sides. It catches a code that gained a kind without
  // being listed above, and giving a kind to a new code means raising the count below as well.
  for (int code = -5; code <= 200; ++code)
    categorized += os::decode_error_kind(code) != ErrorKind::Uncategorized;
  EXPECT_EQ(categorized, 42);  // 45 tabled names, three of them aliases
}

// EAGAIN also invites another try, but it must not count as an interruption, or a retry loop would
// spin on it.
TEST(IsInterrupted, OnlyEintr) {
  EXPECT_TRUE(os::is_interrupted(EINTR));
  EXPECT_FALSE(os::is_interrupted(EAGAIN));
  EXPECT_FALSE(os::is_interrupted(0));
}

// Starts from the default record, as a process that has made no OS error
// yet would without the load-time installation.
class FromErrno : public vorx::testing::DefaultOsFunctions {};

TEST_F(FromErrno, LastOsErrorReadsErrnoAndInstallsTheRecord) {
  // Nothing may come between this and the next line, since any library call could overwrite errno.
  errno = ENOENT;
  const Error e = Error::last_os_error();
  // The fixture put the default record here, so finding the platform's one shows that the call
  // above installed it.
  EXPECT_EQ(osf::OS_FUNCTIONS.load(), &os::OS_FUNCTIONS_RECORD);
  EXPECT_EQ(e.raw_os_error(), vorx::Some(ENOENT));
  EXPECT_EQ(e.kind(), ErrorKind::NotFound);

  // The record is in place by now, so these calls take the path of a process that has already met
  // an error.
  errno = EINTR;
  EXPECT_TRUE(Error::last_os_error().is_interrupted());
  errno = EMFILE;
  EXPECT_EQ(Error::last_os_error().kind(), ErrorKind::TooManyOpenFiles);
}

TEST_F(FromErrno, RacingThreadsEachSeeTheInstalledRecord) {
  // Every thread installs on its way to the error, so whichever store wins,
  // each decode already sees the platform record.
  std::atomic<int> wrong{0};
  // The fixture resets the record before the threads exist, so their first rounds race to install
  // it. errno belongs to each thread, so they do not disturb one another's codes.
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&wrong] {
      for (int i = 0; i < 1000; ++i) {
        // Set again in each round, because the calls in between may change errno.
        errno = EPIPE;
        // Mismatches are counted and checked once after the joins, so a broken decoder gives one
        // failure and not up to 8000.
        if (Error::last_os_error().kind() != ErrorKind::BrokenPipe) wrong.fetch_add(1);
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
}

// A plain TEST and not one on the fixture, whose reset to the default record would defeat the
// first check.
TEST(FromRawCode, DecodesWithoutAnyFailedCallFirst) {
  // Installed when the library loaded.
  EXPECT_EQ(osf::OS_FUNCTIONS.load(), &os::OS_FUNCTIONS_RECORD);
  // The code is passed in and errno plays no part. These calls follow the pointer check, so they
  // decode through the platform's record.
  EXPECT_EQ(Error::from_raw_os_error(ENFILE).kind(), ErrorKind::TooManyOpenFiles);
  EXPECT_TRUE(Error::from_raw_os_error(EINTR).is_interrupted());
  EXPECT_FALSE(Error::from_raw_os_error(EAGAIN).is_interrupted());
}

}  // namespace
