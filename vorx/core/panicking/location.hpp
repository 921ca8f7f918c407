// Location: the source position of a panic.
//
// Compiled code emits these as read-only records and passes their address to
// the panic entry points; C++ callers get one from std::source_location.
#pragma once

#include <compare>
#include <source_location>

#include "vorx/core/base/types.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::core::panicking {

struct Location {
  Str file;
  u32 line;
  u32 col;

  // The location of the caller of the function that has this as a default
  // argument.
  static constexpr Location caller(
      std::source_location here = std::source_location::current()) noexcept {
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

static_assert(sizeof(Location) == 24, "Location is file (two words), line, column");

}  // namespace vorx::core::panicking

namespace vorx::panic {
using core::panicking::Location;
}
