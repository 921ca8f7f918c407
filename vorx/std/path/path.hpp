// Path: a borrowed file-system path, any bytes with "/" as the separator.
//
//   vorx::path::Path p = "/usr/lib/libz.so.1";
//   p.parent();                       // Some("/usr/lib")
//   p.file_name();                    // Some("libz.so.1")
//   p.extension();                    // Some("1")
//   p.join("x");                      // PathBuf "/usr/lib/libz.so.1/x"
//   for (auto c : p.components()) ... // RootDir, Normal("usr"), ...
//   vorx::format<"{}">(p.display());  // lossy text
//
// A Path is a view like Str: it converts from string literals, const char*,
// Str, std::string_view, OsStr and String, and never owns its bytes (see
// PathBuf for the owned form). Every structural question goes through
// components(), so "a//b/" and "a/b" are the same path to ==, <=>, hash,
// starts_with and the rest. Nothing here touches the file system.
#pragma once

#include <compare>
#include <string_view>

#include "vorx/alloc/string/string.hpp"
#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/ffi/bytes_fmt.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/panicking/location.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/core/str/str.hpp"
#include "vorx/std/ffi/os_str.hpp"
#include "vorx/std/path/components.hpp"
#include "vorx/std/path/path_error.hpp"

namespace vorx::path {

class PathBuf;
using ffi::OsString;

class Path {
 public:
  constexpr Path() noexcept = default;
  constexpr Path(const char* cstr) noexcept : bytes_(cstr) {}
  constexpr Path(Str text) noexcept : bytes_(text) {}
  constexpr Path(std::string_view view) noexcept : bytes_(view) {}
  constexpr Path(OsStr bytes) noexcept : bytes_(bytes) {}
  Path(const String& text) noexcept : bytes_(text) {}
  Path(const OsString& s) noexcept : bytes_(s.as_os_str()) {}
  static Path from_bytes(Slice<const u8> bytes) noexcept { return Path(OsStr::from_bytes(bytes)); }

  constexpr OsStr as_os_str() const noexcept { return bytes_; }
  Slice<const u8> as_bytes() const noexcept { return bytes_.as_bytes(); }
  // The text, when the bytes are UTF-8.
  Option<Str> to_str() const noexcept { return bytes_.to_str(); }
  String to_string_lossy() const { return bytes_.to_string_lossy(); }
  PathBuf to_path_buf() const;
  PathBuf into_path_buf() const;

  // A path that starts with "/" is absolute (and has a root).
  bool is_absolute() const noexcept { return has_root(); }
  bool is_relative() const noexcept { return !has_root(); }
  bool has_root() const noexcept { return !bytes_.is_empty() && bytes_.data()[0] == '/'; }
  // Whether the last byte is "/".
  bool has_trailing_sep() const noexcept { return !bytes_.is_empty() && bytes_.data()[bytes_.size() - 1] == '/'; }
  // The path without its trailing separators, unless that would remove the
  // root.
  VORX_API Path trim_trailing_sep() const noexcept;

  Components components() const noexcept { return Components(bytes_); }
  Iter iter() const noexcept { return Iter(components()); }

  // The path without its last component; None for "/" and "".
  VORX_API Option<Path> parent() const noexcept;
  // The last component when it is a name (not "..", "/" or ".").
  VORX_API Option<OsStr> file_name() const noexcept;
  // The file name without its extension: up to the last "." that is not
  // its first byte ("a.tar.gz" gives "a.tar", ".bashrc" stays whole).
  VORX_API Option<OsStr> file_stem() const noexcept;
  // The file name up to the first "." after its first byte ("a.tar.gz"
  // gives "a", ".a.b" gives ".a").
  VORX_API Option<OsStr> file_prefix() const noexcept;
  // What follows the last "." of the file name that is not its first byte;
  // "a." has the empty extension.
  VORX_API Option<OsStr> extension() const noexcept;

  // Whether `base`'s components begin (end) this path's.
  VORX_API bool starts_with(Path base) const noexcept;
  VORX_API bool ends_with(Path child) const noexcept;
  // This path relative to `base`.
  VORX_API Result<Path, StripPrefixError> strip_prefix(Path base) const noexcept;
  // The path rebuilt from its components with "." dropped and each ".."
  // removing the component before it, without touching the file system.
  VORX_API Result<PathBuf, NormalizeError> normalize_lexically() const;

  // A copy with `path` pushed (see PathBuf::push).
  VORX_API PathBuf join(Path path) const;
  VORX_API PathBuf with_file_name(OsStr name) const;
  // These two panic when `extension` contains "/".
  VORX_API PathBuf with_extension(OsStr extension,
                                  core::panicking::Location loc = core::panicking::Location::caller()) const;
  VORX_API PathBuf with_added_extension(OsStr extension,
                                        core::panicking::Location loc = core::panicking::Location::caller()) const;

  // Lossy text for "{}" (see OsStr::display).
  class Display;
  Display display() const noexcept;

  // Equal bytes settle at once; otherwise component by component.
  friend bool operator==(Path a, Path b) noexcept { return compare_components(a.components(), b.components()) == 0; }
  friend std::strong_ordering operator<=>(Path a, Path b) noexcept {
    return compare_components(a.components(), b.components());
  }

 private:
  OsStr bytes_;
};

class Path::Display {
 public:
  explicit Display(Path p) noexcept : p_(p) {}
  core::fmt::Result fmt(core::fmt::Formatter& f) const { return core::ffi::display_bytes(p_.as_bytes(), f); }

 private:
  Path p_;
};
inline Path::Display Path::display() const noexcept { return Display(*this); }

// A hash that agrees with ==: computed over the components.
VORX_API u64 hash_path(Path p) noexcept;

}  // namespace vorx::path

namespace vorx::core::fmt {
template <>
struct Debug<vorx::path::Path> {
  static Result fmt(const vorx::path::Path& p, Formatter& f) { return ffi::debug_bytes(p.as_bytes(), f); }
};
}  // namespace vorx::core::fmt

template <>
struct std::hash<vorx::path::Path> {
  std::size_t operator()(vorx::path::Path p) const noexcept { return vorx::path::hash_path(p); }
};

#include "vorx/std/path/path_buf.hpp"
