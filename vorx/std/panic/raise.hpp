// raise: panics from C++ with a compile-time format string.
//
//   if (n > limit) vorx::panic::raise<"{} items is more than the limit of {}">(n, limit);
//   vorx::panic::raise<"unreachable state">();
//
// The report names the line of the call. The format string is checked
// against the arguments at compile time (see core/fmt/compile/format_args.hpp).
#pragma once

#include <array>
#include <source_location>

#include "vorx/core/base/types.hpp"
#include "vorx/core/fmt/compile/format_args.hpp"
#include "vorx/core/panicking/location.hpp"
#include "vorx/core/panicking/panicking.hpp"

namespace vorx::panic {

namespace internal {

// Longer file names are cut to this many bytes in the report.
inline constexpr usize MAX_FILE_NAME = 255;

// The format string of a raise, with the source position of the call that
// wrote it (taken where the template argument is written).
template <usize N>
struct RaiseFormat {
  char text[N];
  char file[MAX_FILE_NAME + 1];
  usize file_len;
  u32 line;
  u32 column;

  consteval RaiseFormat(const char (&s)[N], core::panicking::SourceLocation where = core::panicking::SourceLocation::current())
      : text{}, file{}, file_len(0), line(where.line()), column(where.column()) {
    for (usize i = 0; i < N; ++i) text[i] = s[i];
    for (const char* p = where.file_name(); *p != '\0' && file_len < MAX_FILE_NAME; ++p) file[file_len++] = *p;
  }
};

template <RaiseFormat F>
struct RaiseSite {
  static constexpr auto file = [] {
    std::array<char, F.file_len + 1> name{};
    for (usize i = 0; i < F.file_len; ++i) name[i] = F.file[i];
    return name;
  }();
  static constexpr core::panicking::Location location{Str(file.data(), F.file_len), F.line, F.column};
  static constexpr core::fmt::compile::FormatString<sizeof(F.text)> format{F.text};
};

}  // namespace internal

// Panics with the formatted message at the caller's position.
template <internal::RaiseFormat F, class... Args>
[[noreturn]] VORX_COLD void raise(const Args&... args) {
  using Site = internal::RaiseSite<F>;
  core::panicking::panic_fmt(core::fmt::compile::format_args<Site::format>(args...), Site::location);
}

}  // namespace vorx::panic
