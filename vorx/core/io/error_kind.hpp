// ErrorKind: the category of an I/O error, the thing callers match on.
//
//   if (err.kind() == io::ErrorKind::NotFound) create_it();
//
// The values are fixed (the number is stored inside Error words and static
// message records) and printable: Debug writes the name ("NotFound"),
// Display the description ("entity not found").
#pragma once

#include "vorx/core/base/types.hpp"
#include "vorx/core/str/packed_texts.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::core::io {

// Numbers the categories of I/O errors and maps each number to two texts. The value doubles as an
// array index: name() and description() cast the kind to u8 and pick that entry from tables packed
// out of the two lists below. The enumerators and both lists must therefore keep the same order
// and length. Neither function checks the value, so a kind cast from a number has to be below
// ERROR_KIND_COUNT.
enum class ErrorKind : u8 {
  // Zero is a real kind. A simple Error holding it is still a nonzero word, because its low two
  // bits are 3.
  NotFound = 0,
  PermissionDenied = 1,
  ConnectionRefused = 2,
  ConnectionReset = 3,
  HostUnreachable = 4,
  NetworkUnreachable = 5,
  ConnectionAborted = 6,
  NotConnected = 7,
  AddrInUse = 8,
  AddrNotAvailable = 9,
  NetworkDown = 10,
  BrokenPipe = 11,
  AlreadyExists = 12,
  WouldBlock = 13,
  NotADirectory = 14,
  IsADirectory = 15,
  DirectoryNotEmpty = 16,
  ReadOnlyFilesystem = 17,
  FilesystemLoop = 18,
  StaleNetworkFileHandle = 19,
  InvalidInput = 20,
  InvalidData = 21,
  TimedOut = 22,
  WriteZero = 23,
  StorageFull = 24,
  NotSeekable = 25,
  QuotaExceeded = 26,
  FileTooLarge = 27,
  ResourceBusy = 28,
  ExecutableFileBusy = 29,
  Deadlock = 30,
  CrossesDevices = 31,
  TooManyLinks = 32,
  InvalidFilename = 33,
  ArgumentListTooLong = 34,
  // Error::is_interrupted compares against this kind for every form but the OS one, which asks the
  // installed record.
  Interrupted = 35,
  Unsupported = 36,
  UnexpectedEof = 37,
  OutOfMemory = 38,
  InProgress = 39,
  TooManyOpenFiles = 40,
  InputOutputError = 41,
  // Error::other stores this kind with the object it is given.
  Other = 42,
  Uncategorized = 43,
};

// One more than the last value, 43. A new kind needs this raised and an entry in both lists: a
// list with too many entries does not compile, but one with too few compiles and ends in null
// pointers.
inline constexpr usize ERROR_KIND_COUNT = 44;

namespace internal {
// Indexed by the kind's value; the two lists run in parallel.
struct ErrorKindNameList {
  // Position decides the match, not spelling: entry 12 must be "AlreadyExists" because that
  // enumerator is 12.
  static constexpr const char* TEXTS[ERROR_KIND_COUNT] = {
    "NotFound",         "PermissionDenied",   "ConnectionRefused",
    "ConnectionReset",  "HostUnreachable",    "NetworkUnreachable",
    "ConnectionAborted", "NotConnected",      "AddrInUse",
    "AddrNotAvailable", "NetworkDown",        "BrokenPipe",
    "AlreadyExists",    "WouldBlock",         "NotADirectory",
    "IsADirectory",     "DirectoryNotEmpty",  "ReadOnlyFilesystem",
    "FilesystemLoop",   "StaleNetworkFileHandle", "InvalidInput",
    "InvalidData",      "TimedOut",           "WriteZero",
    "StorageFull",      "NotSeekable",        "QuotaExceeded",
    "FileTooLarge",     "ResourceBusy",       "ExecutableFileBusy",
    "Deadlock",         "CrossesDevices",     "TooManyLinks",
    "InvalidFilename",  "ArgumentListTooLong", "Interrupted",
    "Unsupported",      "UnexpectedEof",      "OutOfMemory",
    "InProgress",       "TooManyOpenFiles",   "InputOutputError",
    "Other",            "Uncategorized",
  };
};
struct ErrorKindDescriptionList {
  // The wording can differ from the name, as with StorageFull, whose entry 24 reads "no storage
  // space", so check the order by counting.
  static constexpr const char* TEXTS[ERROR_KIND_COUNT] = {
    "entity not found",
    "permission denied",
    "connection refused",
    "connection reset",
    "host unreachable",
    "network unreachable",
    "connection aborted",
    "not connected",
    "address in use",
    "address not available",
    "network down",
    "broken pipe",
    "entity already exists",
    "operation would block",
    "not a directory",
    "is a directory",
    "directory not empty",
    "read-only filesystem or storage medium",
    "filesystem loop or indirection limit (e.g. symlink loop)",
    "stale network file handle",
    "invalid input parameter",
    "invalid data",
    "timed out",
    "write zero",
    "no storage space",
    "seek on unseekable file",
    "quota exceeded",
    "file too large",
    "resource busy",
    "executable file busy",
    "deadlock",
    "cross-device link or rename",
    "too many links",
    "invalid filename",
    "argument list too long",
    "operation interrupted",
    "unsupported",
    "unexpected end of file",
    "out of memory",
    "in progress",
    "too many open files",
    "input/output error",
    "other error",
    "uncategorized error",
  };
};
// Built at compile time and, being inline, shared by all the sources that include this header. The
// lists are wrapped in structs so that pack_texts can take each one as a type argument.
inline constexpr auto ERROR_KIND_NAMES = str::pack_texts<ErrorKindNameList>();
inline constexpr auto ERROR_KIND_DESCRIPTIONS = str::pack_texts<ErrorKindDescriptionList>();
}  // namespace internal

// The kind's name as written in source ("NotFound").
constexpr Str name(ErrorKind kind) noexcept {
  // The cast is required, as an enum class does not convert to an index by itself. TimedOut is 22
  // and selects "TimedOut".
  return internal::ERROR_KIND_NAMES[static_cast<u8>(kind)];
}
// The kind's text for people ("entity not found").
constexpr Str description(ErrorKind kind) noexcept {
  // The same index into the other table: TimedOut selects "timed out".
  return internal::ERROR_KIND_DESCRIPTIONS[static_cast<u8>(kind)];
}

}  // namespace vorx::core::io
