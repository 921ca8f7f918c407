/*
 * Pins down an I/O error value that fits in one 64-bit word, together with the kinds, fixed
 * messages and result types built on it. Most tests walk a table and compare the queries with each
 * row; others read the raw word to hold the bit layout in place. The low two bits select the form:
 * 0 for a pointer to a static message, 2 for an OS code, 3 for a bare kind, with the code or kind
 * in the upper 32 bits. OS codes get their meaning from a process-wide function record, so tests
 * that depend on it use the fixture that puts the defaults in force.
 */
#include "vorx/core/io/error.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "vorx/core/io/messages.hpp"
#include "tests/support/default_os_functions.hpp"

namespace {

using vorx::u64;
using vorx::core::io::Error;
using vorx::core::io::ErrorKind;
using vorx::core::io::StaticMessage;
namespace io = vorx::core::io;
namespace osf = vorx::core::io::error::os_functions;

// Reads the raw word through the internal accessor, so the layout tests can check the tag and
// payload without going through the public queries.
u64 bits(const Error& e) { return io::internal::ErrorAccess::bits(e); }

// Fixes the numeric value of each kind along with its texts. The values matter beyond this table
// because they are stored in the upper half of an error word, so reordering the enumerators
// changes the words that other tests spell out.
TEST(ErrorKind, NamesAndDescriptionsFollowTheValueOrder) {
  struct Case {
    // Filled from __LINE__ in the row itself, so a failure inside the shared loop points back to
    // the row that caused it.
    int line;
    ErrorKind kind;
    int value;
    const char* name;
    const char* description;
  };
  const Case cases[] = {
      {__LINE__, ErrorKind::NotFound, 0, "NotFound", "entity not found"},
      {__LINE__, ErrorKind::PermissionDenied, 1, "PermissionDenied", "permission denied"},
      {__LINE__, ErrorKind::ConnectionRefused, 2, "ConnectionRefused", "connection refused"},
      {__LINE__, ErrorKind::ConnectionReset, 3, "ConnectionReset", "connection reset"},
      {__LINE__, ErrorKind::HostUnreachable, 4, "HostUnreachable", "host unreachable"},
      {__LINE__, ErrorKind::NetworkUnreachable, 5, "NetworkUnreachable", "network unreachable"},
      {__LINE__, ErrorKind::ConnectionAborted, 6, "ConnectionAborted", "connection aborted"},
      {__LINE__, ErrorKind::NotConnected, 7, "NotConnected", "not connected"},
      {__LINE__, ErrorKind::AddrInUse, 8, "AddrInUse", "address in use"},
      {__LINE__, ErrorKind::AddrNotAvailable, 9, "AddrNotAvailable", "address not available"},
      {__LINE__, ErrorKind::NetworkDown, 10, "NetworkDown", "network down"},
      {__LINE__, ErrorKind::BrokenPipe, 11, "BrokenPipe", "broken pipe"},
      {__LINE__, ErrorKind::AlreadyExists, 12, "AlreadyExists", "entity already exists"},
      {__LINE__, ErrorKind::WouldBlock, 13, "WouldBlock", "operation would block"},
      {__LINE__, ErrorKind::NotADirectory, 14, "NotADirectory", "not a directory"},
      {__LINE__, ErrorKind::IsADirectory, 15, "IsADirectory", "is a directory"},
      {__LINE__, ErrorKind::DirectoryNotEmpty, 16, "DirectoryNotEmpty", "directory not empty"},
      {__LINE__, ErrorKind::ReadOnlyFilesystem, 17, "ReadOnlyFilesystem",
       "read-only filesystem or storage medium"},
      {__LINE__, ErrorKind::FilesystemLoop, 18, "FilesystemLoop",
       "filesystem loop or indirection limit (e.g. symlink loop)"},
      {__LINE__, ErrorKind::StaleNetworkFileHandle, 19, "StaleNetworkFileHandle",
       "stale network file handle"},
      {__LINE__, ErrorKind::InvalidInput, 20, "InvalidInput", "invalid input parameter"},
      {__LINE__, ErrorKind::InvalidData, 21, "InvalidData", "invalid data"},
      {__LINE__, ErrorKind::TimedOut, 22, "TimedOut", "timed out"},
      {__LINE__, ErrorKind::WriteZero, 23, "WriteZero", "write zero"},
      {__LINE__, ErrorKind::StorageFull, 24, "StorageFull", "no storage space"},
      {__LINE__, ErrorKind::NotSeekable, 25, "NotSeekable", "seek on unseekable file"},
      {__LINE__, ErrorKind::QuotaExceeded, 26, "QuotaExceeded", "quota exceeded"},
      {__LINE__, ErrorKind::FileTooLarge, 27, "FileTooLarge", "file too large"},
      {__LINE__, ErrorKind::ResourceBusy, 28, "ResourceBusy", "resource busy"},
      {__LINE__, ErrorKind::ExecutableFileBusy, 29, "ExecutableFileBusy", "executable file busy"},
      {__LINE__, ErrorKind::Deadlock, 30, "Deadlock", "deadlock"},
      {__LINE__, ErrorKind::CrossesDevices, 31, "CrossesDevices", "cross-device link or rename"},
      {__LINE__, ErrorKind::TooManyLinks, 32, "TooManyLinks", "too many links"},
      {__LINE__, ErrorKind::InvalidFilename, 33, "InvalidFilename", "invalid filename"},
      {__LINE__, ErrorKind::ArgumentListTooLong, 34, "ArgumentListTooLong", "argument list too long"},
      {__LINE__, ErrorKind::Interrupted, 35, "Interrupted", "operation interrupted"},
      {__LINE__, ErrorKind::Unsupported, 36, "Unsupported", "unsupported"},
      {__LINE__, ErrorKind::UnexpectedEof, 37, "UnexpectedEof", "unexpected end of file"},
      {__LINE__, ErrorKind::OutOfMemory, 38, "OutOfMemory", "out of memory"},
      {__LINE__, ErrorKind::InProgress, 39, "InProgress", "in progress"},
      {__LINE__, ErrorKind::TooManyOpenFiles, 40, "TooManyOpenFiles", "too many open files"},
      {__LINE__, ErrorKind::InputOutputError, 41, "InputOutputError", "input/output error"},
      {__LINE__, ErrorKind::Other, 42, "Other", "other error"},
      {__LINE__, ErrorKind::Uncategorized, 43, "Uncategorized", "uncategorized error"},
  };
  // The one-byte size is part of the contract, which leaves room for at most 256 distinct values.
  static_assert(sizeof(ErrorKind) == 1);
  // Ties the table to the library's own count. A kind that is added and counted but gets no row
  // here stops the test, instead of going unchecked.
  ASSERT_EQ(std::size(cases), io::ERROR_KIND_COUNT);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(static_cast<int>(c.kind), c.value);
    EXPECT_EQ(io::name(c.kind), vorx::Str(c.name));
    EXPECT_EQ(io::description(c.kind), vorx::Str(c.description));
  }
}

// Runs with the default record in force, restoring whatever was installed.
class DefaultOsFunctions : public vorx::testing::DefaultOsFunctions {};

// Checks the exact words. For example, OS code 2 gives 0x0000000200000002: the code in the upper
// half and tag 2 in the lower.
TEST_F(DefaultOsFunctions, WordLayoutOfEachForm) {
  EXPECT_EQ(bits(Error::from_raw_os_error(2)), (u64{2} << 32) | 2);
  // A negative code must fill just the upper half. -1 becomes 0xffffffff there, and the low half
  // still reads 2, so the sign does not spill into the tag.
  EXPECT_EQ(bits(Error::from_raw_os_error(-1)), (u64{0xffffffff} << 32) | 2);
  EXPECT_EQ(bits(Error(ErrorKind::Uncategorized)), (u64{43} << 32) | 3);
  // NotFound has value 0, so the upper half is empty and the tag alone keeps the word non-zero.
  // That matters because the one-word result uses zero for success.
  EXPECT_EQ(bits(Error::from(ErrorKind::NotFound)), u64{3});
  const Error message(io::messages::WRITE_ALL_EOF);
  // The address of the message object is the whole word, with no tag added. This works only while
  // the object's alignment leaves the two low address bits clear.
  EXPECT_EQ(bits(message), reinterpret_cast<u64>(&io::messages::WRITE_ALL_EOF));
  EXPECT_EQ(message.form(), Error::Form::StaticMessage);
  EXPECT_EQ(Error::from_raw_os_error(5).form(), Error::Form::Os);
  EXPECT_EQ(Error(ErrorKind::Other).form(), Error::Form::Simple);
  static_assert(sizeof(Error) == 8);
}

// Runs the same five queries over all three forms. Only the OS form yields a raw code, and the
// kind of a static message comes from the message object it points to.
TEST_F(DefaultOsFunctions, QueriesOfEachForm) {
  struct Case {
    int line;
    Error error;
    ErrorKind kind;
    // Some only for rows built from an OS code; a bare kind or a static message must answer None
    // instead of a made-up number such as 0.
    vorx::Option<vorx::i32> code;
    bool interrupted;
  };
  // The defaults decode every code as Uncategorized and never see EINTR.
  Case cases[] = {
      {__LINE__, Error::from_raw_os_error(2), ErrorKind::Uncategorized, vorx::Some(2), false},
      {__LINE__, Error::from_raw_os_error(4), ErrorKind::Uncategorized, vorx::Some(4), false},
      {__LINE__, Error::from_raw_os_error(-7), ErrorKind::Uncategorized, vorx::Some(-7), false},
      {__LINE__, Error(ErrorKind::NotFound), ErrorKind::NotFound, vorx::None, false},
      {__LINE__, Error(ErrorKind::Interrupted), ErrorKind::Interrupted, vorx::None, true},
      {__LINE__, Error(io::messages::INVALID_TIMESTAMP), ErrorKind::InvalidData, vorx::None, false},
      {__LINE__, Error(io::messages::NO_PIDFD), ErrorKind::Uncategorized, vorx::None, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(c.error.kind(), c.kind);
    EXPECT_EQ(c.error.raw_os_error(), c.code);
    // A bare Interrupted kind answers true by itself, whereas OS code 4 stays false here because
    // that form defers to the installed functions.
    EXPECT_EQ(c.error.is_interrupted(), c.interrupted);
    // None of these forms wraps another error, so both the source and the inner reference must be
    // empty.
    EXPECT_TRUE(c.error.source().is_none());
    EXPECT_TRUE(c.error.get_ref().is_none());
  }
}

// A record that decodes by a rule of its own, to show that the OS form asks
// whatever is installed.
const osf::OsFunctions TEST_RECORD{
    [](vorx::i32, vorx::core::fmt::Formatter&) -> vorx::core::fmt::Result { return vorx::Ok(); },
    [](vorx::i32 code) { return code == 99 ? ErrorKind::TimedOut : ErrorKind::Other; },
    [](vorx::i32 code) { return code == 99; },
};

// The error is built before the record is swapped and queried on both sides of the swap. The
// changed answers show that only the code is stored and that decoding happens at each query.
TEST_F(DefaultOsFunctions, OsFormAsksTheInstalledRecord) {
  const Error e = Error::from_raw_os_error(99);
  EXPECT_EQ(e.kind(), ErrorKind::Uncategorized);
  EXPECT_FALSE(e.is_interrupted());
  // The record is installed by address, so it has to outlive its use; TEST_RECORD has static
  // storage for that reason.
  osf::set_functions(&TEST_RECORD);
  EXPECT_EQ(e.kind(), ErrorKind::TimedOut);
  EXPECT_TRUE(e.is_interrupted());
  // Code 98 takes the other branch of the record's rule. Other differs from the default answer,
  // Uncategorized, so this cannot pass by falling back to the defaults.
  EXPECT_EQ(Error::from_raw_os_error(98).kind(), ErrorKind::Other);
}

// Success is the all-zero word and failure is the error word itself, so no separate flag is
// needed. This holds because an error is never zero: tags 2 and 3 are non-zero, and a message
// address is not null.
TEST(IoResultVoid, IsOneWordWithZeroForSuccess) {
  static_assert(sizeof(io::Result<void>) == sizeof(u64));
  io::Result<void> ok = vorx::Ok();
  EXPECT_TRUE(ok.is_ok());
  u64 word;
  // Copying the bytes out inspects the object's representation without reading it through a
  // pointer of an unrelated type.
  std::memcpy(&word, &ok, sizeof word);
  EXPECT_EQ(word, 0u);

  io::Result<void> failed = vorx::Err(ErrorKind::BrokenPipe);
  ASSERT_TRUE(failed.is_err());
  EXPECT_EQ(failed.error().kind(), ErrorKind::BrokenPipe);
  std::memcpy(&word, &failed, sizeof word);
  // BrokenPipe is 11, so the result holds 0x0000000b00000003, the same word a plain error of that
  // kind would have.
  EXPECT_EQ(word, (u64{11} << 32) | 3);

  io::Result<void> os = vorx::Err(Error::from_raw_os_error(32));
  // The rvalue call moves the error out of the result, so os is not used after this line.
  EXPECT_EQ(std::move(os).unwrap_err().raw_os_error(), vorx::Some(32));

  auto none = io::Result<void>(vorx::Ok()).err_opt();
  EXPECT_TRUE(none.is_none());
  // Mapping to int leaves the one-word error layout behind: the mapped result carries the number
  // 42, the value of Other.
  auto mapped = io::Result<void>(vorx::Err(ErrorKind::Other)).map_err([](Error e) {
    return static_cast<int>(e.kind());
  });
  EXPECT_EQ(mapped.error(), 42);
}

// With a non-void value type, the result must hand back either the value or the error, and the
// error keeps the kind of its static message.
TEST(IoResult, CarriesValuesAndErrors) {
  io::Result<int> v = vorx::Ok(7);
  EXPECT_EQ(*v, 7);
  io::Result<int> e = vorx::Err(Error(io::messages::READ_EXACT_EOF));
  ASSERT_TRUE(e.is_err());
  EXPECT_EQ(e.error().kind(), ErrorKind::UnexpectedEof);
}

// The kind has to survive both move construction and move assignment. The assignment target
// already holds an error of a different form, so its old content must be replaced entirely. The
// moved-from objects are not queried afterwards.
TEST(Error, MovesLeaveOneOwner) {
  Error a(ErrorKind::NotFound);
  Error b = std::move(a);
  EXPECT_EQ(b.kind(), ErrorKind::NotFound);
  Error c(io::messages::INVALID_ARGUMENT);
  c = std::move(b);
  EXPECT_EQ(c.kind(), ErrorKind::NotFound);
}

// Fixes the wording and kind of the listed messages, since callers may show the text and branch on
// the kind.
TEST(StaticMessages, CatalogueTextsAndKinds) {
  namespace m = io::messages;
  struct Case {
    int line;
    // A reference, so the error built in the loop points at the catalogue's own object and the tag
    // check applies to that object's address, not to a copy in the table.
    const StaticMessage& message;
    const char* text;
    ErrorKind kind;
  };
  const Case cases[] = {
      {__LINE__, m::WRITE_ALL_EOF, "failed to write whole buffer", ErrorKind::WriteZero},
      {__LINE__, m::READ_EXACT_EOF, "failed to fill whole buffer", ErrorKind::UnexpectedEof},
      {__LINE__, m::INVALID_UTF8, "stream did not contain valid UTF-8", ErrorKind::InvalidData},
      {__LINE__, m::BUFFERED_WRITE_ZERO, "failed to write the buffered data", ErrorKind::WriteZero},
      {__LINE__, m::READ_BUFFER_ALLOC, "failed to allocate read buffer", ErrorKind::OutOfMemory},
      {__LINE__, m::PATH_CONTAINS_NUL, "file name contained an unexpected NUL byte", ErrorKind::InvalidInput},
      {__LINE__, m::NUL_ERROR, "data provided contains a nul byte", ErrorKind::InvalidInput},
      {__LINE__, m::NUL_IN_DATA, "nul byte found in provided data", ErrorKind::InvalidInput},
      {__LINE__, m::INVALID_TIMESTAMP, "invalid timestamp", ErrorKind::InvalidData},
      {__LINE__, m::CREATION_TIME_FILESYSTEM, "creation time is not available for the filesystem",
       ErrorKind::Unsupported},
      {__LINE__, m::CREATION_TIME_PLATFORM, "creation time is not available on this platform currently",
       ErrorKind::Unsupported},
      {__LINE__, m::COPY_SOURCE_NOT_FILE,
       "the source path is neither a regular file nor a symlink to a regular file", ErrorKind::InvalidInput},
      {__LINE__, m::NO_PIDFD, "no pidfd was created.", ErrorKind::Uncategorized},
      {__LINE__, m::INVALID_STACK_SIZE, "invalid stack size", ErrorKind::InvalidInput},
      {__LINE__, m::PARALLELISM_UNKNOWN, "the number of hardware threads is not known for the target platform",
       ErrorKind::NotFound},
      {__LINE__, m::ZERO_TIMEOUT, "cannot set a 0 duration timeout", ErrorKind::InvalidInput},
      {__LINE__, m::NO_ERROR_AFTER_POLLHUP, "no error set after POLLHUP", ErrorKind::Uncategorized},
      {__LINE__, m::CONNECTION_TIMED_OUT, "connection timed out", ErrorKind::TimedOut},
      {__LINE__, m::INVALID_PORT, "invalid port value", ErrorKind::InvalidInput},
      {__LINE__, m::INVALID_SOCKET_ADDRESS, "invalid socket address", ErrorKind::InvalidInput},
      {__LINE__, m::INVALID_ARGUMENT, "invalid argument", ErrorKind::InvalidInput},
      {__LINE__, m::NOT_A_UNIX_SOCKET, "file descriptor did not correspond to a Unix socket",
       ErrorKind::InvalidInput},
      {__LINE__, m::SOCKET_PATH_TOO_LONG, "path must be shorter than SUN_LEN", ErrorKind::InvalidInput},
      {__LINE__, m::SOCKET_PATH_CONTAINS_NUL, "paths must not contain interior null bytes",
       ErrorKind::InvalidInput},
      {__LINE__, m::NO_PROC_SELF_EXE, "no /proc/self/exe available. Is /proc mounted?",
       ErrorKind::Uncategorized},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(c.message.message, vorx::Str(c.text));
    const Error e(c.message);
    EXPECT_EQ(e.kind(), c.kind);
    // Clear low bits are what mark the word as a message pointer. A misaligned message would be
    // mistaken for another form, for instance an OS error if its address ended in binary 10.
    EXPECT_EQ(bits(e) & 3, 0u);
  }
}

}  // namespace
