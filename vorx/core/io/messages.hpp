// The library's fixed error messages, one record per distinct text.
//
//   if (written == 0) return Err(io::Error(io::messages::WRITE_ALL_EOF));
//
// Each is a StaticMessage: returning one allocates nothing, and Display
// writes the text (honouring width and alignment).
#pragma once

#include "vorx/core/io/error_kind.hpp"
#include "vorx/core/io/static_message.hpp"

namespace vorx::core::io::messages {

// Reading and writing.
inline constexpr StaticMessage WRITE_ALL_EOF{"failed to write whole buffer", ErrorKind::WriteZero};
// Being inline, each record is one object across the whole program, so errors made from it in
// different source files hold the same address. Its kind is what Error::kind() returns; Display
// writes the text alone.
inline constexpr StaticMessage READ_EXACT_EOF{"failed to fill whole buffer", ErrorKind::UnexpectedEof};
inline constexpr StaticMessage INVALID_UTF8{"stream did not contain valid UTF-8", ErrorKind::InvalidData};
// Shares the WriteZero kind with WRITE_ALL_EOF, so callers that match on the kind treat both alike
// and only the text tells them apart.
inline constexpr StaticMessage BUFFERED_WRITE_ZERO{"failed to write the buffered data", ErrorKind::WriteZero};
// An allocation failure can be reported this way because the static form needs no heap memory of
// its own.
inline constexpr StaticMessage READ_BUFFER_ALLOC{"failed to allocate read buffer", ErrorKind::OutOfMemory};

// Strings handed to the operating system.
inline constexpr StaticMessage PATH_CONTAINS_NUL{"file name contained an unexpected NUL byte",
                                                 ErrorKind::InvalidInput};
// This record and the next differ from PATH_CONTAINS_NUL only in wording; all three report
// InvalidInput.
inline constexpr StaticMessage NUL_ERROR{"data provided contains a nul byte", ErrorKind::InvalidInput};
inline constexpr StaticMessage NUL_IN_DATA{"nul byte found in provided data", ErrorKind::InvalidInput};

// Files and time.
inline constexpr StaticMessage INVALID_TIMESTAMP{"invalid timestamp", ErrorKind::InvalidData};
// The two creation-time records separate a filesystem that lacks the value from a platform that
// does, yet both report Unsupported, so a caller can handle them with one test.
inline constexpr StaticMessage CREATION_TIME_FILESYSTEM{
    "creation time is not available for the filesystem", ErrorKind::Unsupported};
inline constexpr StaticMessage CREATION_TIME_PLATFORM{
    "creation time is not available on this platform currently", ErrorKind::Unsupported};
inline constexpr StaticMessage COPY_SOURCE_NOT_FILE{
    "the source path is neither a regular file nor a symlink to a regular file", ErrorKind::InvalidInput};

// Processes and threads.
inline constexpr StaticMessage NO_PIDFD{"no pidfd was created.", ErrorKind::Uncategorized};
inline constexpr StaticMessage INVALID_STACK_SIZE{"invalid stack size", ErrorKind::InvalidInput};
// The kind is NotFound, so code that takes NotFound to mean a missing file must not apply that
// reading to this error.
inline constexpr StaticMessage PARALLELISM_UNKNOWN{
    "the number of hardware threads is not known for the target platform", ErrorKind::NotFound};
inline constexpr StaticMessage NO_PROC_SELF_EXE{"no /proc/self/exe available. Is /proc mounted?",
                                                ErrorKind::Uncategorized};

// Sockets.
inline constexpr StaticMessage ZERO_TIMEOUT{"cannot set a 0 duration timeout", ErrorKind::InvalidInput};
inline constexpr StaticMessage NO_ERROR_AFTER_POLLHUP{"no error set after POLLHUP", ErrorKind::Uncategorized};
// A timeout reported through this record carries no errno code: raw_os_error() gives None, and
// callers have to test for the TimedOut kind.
inline constexpr StaticMessage CONNECTION_TIMED_OUT{"connection timed out", ErrorKind::TimedOut};
inline constexpr StaticMessage INVALID_PORT{"invalid port value", ErrorKind::InvalidInput};
inline constexpr StaticMessage INVALID_SOCKET_ADDRESS{"invalid socket address", ErrorKind::InvalidInput};
inline constexpr StaticMessage INVALID_ARGUMENT{"invalid argument", ErrorKind::InvalidInput};
inline constexpr StaticMessage NOT_A_UNIX_SOCKET{"file descriptor did not correspond to a Unix socket",
                                                 ErrorKind::InvalidInput};
inline constexpr StaticMessage SOCKET_PATH_TOO_LONG{"path must be shorter than SUN_LEN",
                                                    ErrorKind::InvalidInput};
// Kept apart from PATH_CONTAINS_NUL for its socket wording; the kind is the same.
inline constexpr StaticMessage SOCKET_PATH_CONTAINS_NUL{"paths must not contain interior null bytes",
                                                        ErrorKind::InvalidInput};

}  // namespace vorx::core::io::messages
