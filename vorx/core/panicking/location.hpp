// Location: the source position of a panic.
//
// Compiled code emits these as read-only records and passes their address to
// the panic entry points; C++ callers get one from Location::caller() as a
// defaulted argument.
#pragma once

#include <compare>
#include <source_location>

#include "vorx/core/base/types.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::core::panicking {

// SourceLocation: where a call was written, taken as a defaulted argument
// (`SourceLocation here = SourceLocation::current()`), with file_name(),
// line() and column(). It is std::source_location where the compiler can
// build one; clang 14 cannot (it lacks __builtin_source_location), and there
// the same interface is built from __builtin_FILE/LINE/COLUMN.
#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
class SourceLocation {
 public:
  // constexpr rather than consteval: clang 14 rejects an immediate function
  // as a default argument of a constexpr one.
  static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                          const char* function = __builtin_FUNCTION(),
                                          unsigned line = __builtin_LINE(),
                                          unsigned column = __builtin_COLUMN()) noexcept {
    SourceLocation here;
    here.file_ = file;
    here.function_ = function;
    here.line_ = line;
    here.column_ = column;
    return here;
  }
  constexpr SourceLocation() noexcept = default;
  constexpr const char* file_name() const noexcept { return file_; }
  constexpr const char* function_name() const noexcept { return function_; }
  constexpr u32 line() const noexcept { return line_; }
  constexpr u32 column() const noexcept { return column_; }

 private:
  const char* file_ = "";
  const char* function_ = "";
  u32 line_ = 0;
  u32 column_ = 0;
};
#endif

struct Location {
  Str file;
  u32 line;
  u32 col;

  // The location of the caller of the function that has this as a default
  // argument.
  static constexpr Location caller(SourceLocation here = SourceLocation::current()) noexcept {
    return Location{Str::from_cstr(here.file_name()), here.line(), here.column()};
  }

  // File bytewise (shorter prefix first), then line, then column.
  friend constexpr std::strong_ordering operator<=>(const Location& a, const Location& b) noexcept {
    if (auto c = a.file <=> b.file; c != 0) return c;
    if (auto c = a.line <=> b.line; c != 0) return c;
    return a.col <=> b.col;
  }
  friend constexpr bool operator==(const Location& a, const Location& b) noexcept = default;
};

// CallSite: the caller's position with its file name not yet measured, for
// a path that needs a Location only if it panics. Under GCC the length of
// std::source_location's file name is found at run time by reading the name
// (a page of read-only data the program may not touch otherwise), so such a
// path carries this and asks for location() when it panics.
struct CallSite {
  const char* file;
  u32 line;
  u32 col;

  static constexpr CallSite caller(SourceLocation here = SourceLocation::current()) noexcept {
    return CallSite{here.file_name(), here.line(), here.column()};
  }
  constexpr Location location() const noexcept { return Location{Str::from_cstr(file), line, col}; }
};

static_assert(sizeof(Location) == 24, "Location is file (two words), line, column");

}  // namespace vorx::core::panicking

namespace vorx::panic {
using core::panicking::Location;
}
