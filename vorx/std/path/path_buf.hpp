// PathBuf: an owned, growable path on the library heap.
//
//   vorx::path::PathBuf p = "/etc";
//   p.push("ssh");                    // "/etc/ssh"
//   p.push("/var");                   // "/var": an absolute path replaces
//   p.set_file_name("log");           // "/log"
//   p.set_extension("txt");           // "/log.txt", answers true
//   p.pop();                          // "/", answers true
//
// Its buffer is an OsString; every query of Path is available through
// as_path() and the forwarding members below. Arguments may view the
// buffer itself (`p.push(p)`).
#pragma once

#include <utility>

#include "vorx/alloc/string/string.hpp"
#include "vorx/core/base/export.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/std/ffi/os_str.hpp"
#include "vorx/std/path/path.hpp"

namespace vorx::path {

class PathBuf {
 public:
  PathBuf() noexcept = default;
  PathBuf(const char* cstr) : inner_(OsStr(cstr)) {}
  PathBuf(Str text) : inner_(OsStr(text)) {}
  PathBuf(std::string_view view) : inner_(OsStr(view)) {}
  PathBuf(OsStr bytes) : inner_(bytes) {}
  explicit PathBuf(Path path) : inner_(path.as_os_str()) {}
  PathBuf(const String& text) : inner_(OsStr(text)) {}
  PathBuf(String&& text) noexcept : inner_(std::move(text)) {}
  PathBuf(OsString&& s) noexcept : inner_(std::move(s)) {}
  PathBuf(const OsString& s) : inner_(s.as_os_str()) {}
  static PathBuf with_capacity(usize capacity) { return PathBuf(OsString::with_capacity(capacity)); }

  Path as_path() const noexcept { return Path(inner_.as_os_str()); }
  operator Path() const noexcept { return as_path(); }
  OsStr as_os_str() const noexcept { return inner_.as_os_str(); }
  const OsString& as_os_string() const noexcept { return inner_; }
  Slice<const u8> as_bytes() const noexcept { return inner_.as_bytes(); }
  usize capacity() const noexcept { return inner_.capacity(); }
  void reserve(usize additional) { inner_.reserve(additional); }
  void clear() noexcept { inner_.clear(); }

  // Appends `path` after a "/" (unless the buffer is empty or already ends
  // in one); an absolute `path` replaces the whole buffer.
  VORX_API void push(Path path);
  // Removes the last component; false (and no change) for "/" and "".
  VORX_API bool pop();
  // Replaces the file name (pops it first when there is one), then pushes
  // `name`.
  VORX_API void set_file_name(OsStr name);
  // Replaces the extension (or removes it for an empty one); false when
  // there is no file name. Panics when `extension` contains "/".
  VORX_API bool set_extension(OsStr extension,
                              core::panicking::Location loc = core::panicking::Location::caller());
  // Appends "." and `extension` to the file name; false when there is no
  // file name. Panics when `extension` contains "/".
  VORX_API bool add_extension(OsStr extension,
                              core::panicking::Location loc = core::panicking::Location::caller());
  // Adds or removes one final "/" (the root stays).
  VORX_API void set_trailing_sep(bool trailing_sep);
  VORX_API void push_trailing_sep();
  VORX_API void pop_trailing_sep();

  // The text when the bytes are UTF-8, else the path back.
  VORX_API Result<String, PathBuf> into_string() &&;
  OsString into_os_string() && noexcept { return std::move(inner_); }

  // The queries of Path.
  Option<Str> to_str() const noexcept { return as_path().to_str(); }
  String to_string_lossy() const { return as_path().to_string_lossy(); }
  bool is_absolute() const noexcept { return as_path().is_absolute(); }
  bool is_relative() const noexcept { return as_path().is_relative(); }
  bool has_root() const noexcept { return as_path().has_root(); }
  bool has_trailing_sep() const noexcept { return as_path().has_trailing_sep(); }
  Components components() const noexcept { return as_path().components(); }
  Iter iter() const noexcept { return as_path().iter(); }
  Option<Path> parent() const noexcept { return as_path().parent(); }
  Option<OsStr> file_name() const noexcept { return as_path().file_name(); }
  Option<OsStr> file_stem() const noexcept { return as_path().file_stem(); }
  Option<OsStr> file_prefix() const noexcept { return as_path().file_prefix(); }
  Option<OsStr> extension() const noexcept { return as_path().extension(); }
  bool starts_with(Path base) const noexcept { return as_path().starts_with(base); }
  bool ends_with(Path child) const noexcept { return as_path().ends_with(child); }
  Result<Path, StripPrefixError> strip_prefix(Path base) const noexcept { return as_path().strip_prefix(base); }
  Result<PathBuf, NormalizeError> normalize_lexically() const { return as_path().normalize_lexically(); }
  PathBuf join(Path path) const { return as_path().join(path); }
  PathBuf with_file_name(OsStr name) const { return as_path().with_file_name(name); }
  PathBuf with_extension(OsStr extension, core::panicking::Location loc = core::panicking::Location::caller()) const {
    return as_path().with_extension(extension, loc);
  }
  Path::Display display() const noexcept { return as_path().display(); }

  friend bool operator==(const PathBuf& a, const PathBuf& b) noexcept { return a.as_path() == b.as_path(); }
  friend bool operator==(const PathBuf& a, Path b) noexcept { return a.as_path() == b; }
  friend std::strong_ordering operator<=>(const PathBuf& a, const PathBuf& b) noexcept {
    return a.as_path() <=> b.as_path();
  }
  friend std::strong_ordering operator<=>(const PathBuf& a, Path b) noexcept { return a.as_path() <=> b; }

 private:
  // Whether `bytes` lie in this buffer (an argument that views the path
  // itself must be copied before the buffer changes).
  bool views_self(OsStr bytes) const noexcept;
  void push_own(Path path);

  OsString inner_;
};

inline PathBuf Path::to_path_buf() const { return PathBuf(*this); }
inline PathBuf Path::into_path_buf() const { return PathBuf(*this); }

}  // namespace vorx::path

namespace vorx::core::fmt {
template <>
struct Debug<vorx::path::PathBuf> {
  static Result fmt(const vorx::path::PathBuf& p, Formatter& f) { return ffi::debug_bytes(p.as_bytes(), f); }
};
}  // namespace vorx::core::fmt

template <>
struct std::hash<vorx::path::PathBuf> {
  std::size_t operator()(const vorx::path::PathBuf& p) const noexcept { return vorx::path::hash_path(p.as_path()); }
};
