// OsStr and OsString: the strings that cross the operating-system boundary
// (paths, environment variables, arguments, host names). On this platform
// they are any bytes; nothing promises UTF-8.
//
//   vorx::ffi::OsStr name = "report.txt";
//   if (auto text = name.to_str()) use(*text);              // when the bytes are UTF-8
//   vorx::format<"{}">(name.display());                    // lossy: U+FFFD for bad bytes
//   vorx::format<"{:?}">(name);                            // "a\xFFb"
//
//   vorx::ffi::OsString s;
//   vorx::write<"{}-{}">(s, "log", 3);                      // an OsString is a sink
//   s.push(name);
//
// OsStr is a view (pointer and length) like Str; OsString owns a growable
// buffer on the library heap. Both compare bytewise and hash alike for
// equal bytes.
//
// Cutting at a byte index (split_at, truncate) is allowed at 0, at the end,
// next to an ASCII byte, and otherwise only where a well-formed multi-byte
// UTF-8 sequence begins or ends: text that was UTF-8 stays UTF-8 on both
// sides. Any other cut panics with "byte index {i} is not an OsStr
// boundary".
#pragma once

#include <compare>
#include <cstring>
#include <string_view>
#include <utility>

#include "vorx/alloc/alloc/global.hpp"
#include "vorx/alloc/boxed/box.hpp"
#include "vorx/alloc/string/string.hpp"
#include "vorx/alloc/vec/vec.hpp"
#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/ffi/bytes_fmt.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/panicking/location.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/core/slice/slice.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::ffi {

class OsString;

// Whether `bytes` may be cut at `index` (see above).
VORX_API bool is_os_str_boundary(Slice<const u8> bytes, usize index) noexcept;
// Panics with "byte index {index} is not an OsStr boundary".
[[noreturn]] VORX_API VORX_COLD void panic_not_boundary(usize index, const core::panicking::Location& location);

class OsStr {
 public:
  constexpr OsStr() noexcept : data_(""), size_(0) {}
  constexpr OsStr(const char* cstr) noexcept : data_(cstr), size_(__builtin_strlen(cstr)) {}
  constexpr OsStr(Str text) noexcept : data_(text.data()), size_(text.size()) {}
  constexpr OsStr(std::string_view view) noexcept : data_(view.data()), size_(view.size()) {}
  OsStr(const String& text) noexcept : data_(text.data()), size_(text.size()) {}
  // Any bytes.
  static OsStr from_bytes(Slice<const u8> bytes) noexcept {
    return OsStr(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  static constexpr OsStr from_raw(const char* data, usize size) noexcept { return OsStr(data, size); }

  const u8* data() const noexcept { return reinterpret_cast<const u8*>(data_); }
  constexpr const char* data_chars() const noexcept { return data_; }
  constexpr usize size() const noexcept { return size_; }
  constexpr usize len() const noexcept { return size_; }
  constexpr bool is_empty() const noexcept { return size_ == 0; }
  Slice<const u8> as_bytes() const noexcept { return Slice<const u8>(data(), size_); }
  Slice<const u8> as_encoded_bytes() const noexcept { return as_bytes(); }
  constexpr operator std::string_view() const noexcept { return {data_, size_}; }

  // The text, when the bytes are UTF-8.
  VORX_API Option<Str> to_str() const noexcept;
  // The text with every invalid sequence replaced by U+FFFD.
  VORX_API String to_string_lossy() const;
  OsString to_os_string() const;
  OsString into_os_string() const;
  // Copies with only the ASCII letters changed.
  OsString to_ascii_lowercase() const;
  OsString to_ascii_uppercase() const;
  VORX_API bool eq_ignore_ascii_case(OsStr other) const noexcept;

  // The bytes before and from `mid`; panics unless `mid` is a boundary.
  std::pair<OsStr, OsStr> split_at(usize mid,
                                   core::panicking::Location loc = core::panicking::Location::caller()) const {
    if (!is_os_str_boundary(as_bytes(), mid)) panic_not_boundary(mid, loc);
    return {OsStr(data_, mid), OsStr(data_ + mid, size_ - mid)};
  }
  // The same, or None when `mid` is not a boundary.
  Option<std::pair<OsStr, OsStr>> split_at_checked(usize mid) const noexcept {
    if (!is_os_str_boundary(as_bytes(), mid)) return None;
    return Some(std::pair<OsStr, OsStr>{OsStr(data_, mid), OsStr(data_ + mid, size_ - mid)});
  }
  // Bytes [from, from + count), unchecked.
  constexpr OsStr slice_unchecked(usize from, usize count) const noexcept { return OsStr(data_ + from, count); }

  // Lossy text for "{}" (width, fill and alignment count output characters).
  class Display;
  Display display() const noexcept;

  friend bool operator==(OsStr a, OsStr b) noexcept { return std::string_view(a) == std::string_view(b); }
  friend std::strong_ordering operator<=>(OsStr a, OsStr b) noexcept {
    return std::string_view(a) <=> std::string_view(b);
  }

 private:
  constexpr OsStr(const char* data, usize size) noexcept : data_(data), size_(size) {}
  const char* data_;
  usize size_;
};

class OsStr::Display {
 public:
  explicit Display(OsStr s) noexcept : s_(s) {}
  core::fmt::Result fmt(core::fmt::Formatter& f) const { return core::ffi::display_bytes(s_.as_bytes(), f); }

 private:
  OsStr s_;
};
inline OsStr::Display OsStr::display() const noexcept { return Display(*this); }

class OsString {
 public:
  OsString() noexcept = default;
  explicit OsString(OsStr s) { push(s); }
  explicit OsString(String&& text) noexcept : bytes_(std::move(text).into_bytes()) {}
  static OsString with_capacity(usize capacity) {
    OsString s;
    s.bytes_.reserve_exact(capacity);
    return s;
  }
  // Takes any bytes.
  static OsString from_vec(Vec<u8>&& bytes) noexcept {
    OsString s;
    s.bytes_ = std::move(bytes);
    return s;
  }
  static OsString from_encoded_bytes_unchecked(Vec<u8>&& bytes) noexcept { return from_vec(std::move(bytes)); }

  OsStr as_os_str() const noexcept { return OsStr::from_bytes(bytes_.as_slice()); }
  operator OsStr() const noexcept { return as_os_str(); }
  const u8* data() const noexcept { return bytes_.data(); }
  usize size() const noexcept { return bytes_.size(); }
  usize len() const noexcept { return bytes_.size(); }
  usize capacity() const noexcept { return bytes_.capacity(); }
  bool is_empty() const noexcept { return bytes_.is_empty(); }
  Slice<const u8> as_bytes() const noexcept { return bytes_.as_slice(); }

  // Appends `s`, which may view this string itself.
  VORX_API void push(OsStr s);
  void reserve(usize additional) { bytes_.reserve(additional); }
  void reserve_exact(usize additional) { bytes_.reserve_exact(additional); }
  void clear() noexcept { bytes_.set_len(0); }
  // Keeps the first `len` bytes (no-op when longer); panics unless `len` is
  // a boundary.
  void truncate(usize len, core::panicking::Location loc = core::panicking::Location::caller()) {
    if (len >= bytes_.size()) return;
    if (!is_os_str_boundary(bytes_.as_slice(), len)) panic_not_boundary(len, loc);
    bytes_.set_len(len);
  }
  VORX_API void make_ascii_lowercase() noexcept;
  VORX_API void make_ascii_uppercase() noexcept;

  // The text when the bytes are UTF-8, else the string back.
  VORX_API core::Result<String, OsString> into_string() &&;
  Vec<u8> into_vec() && noexcept { return std::move(bytes_); }
  Vec<u8> into_encoded_bytes() && noexcept { return std::move(bytes_); }
  // The bytes in an allocation of exactly their size.
  alloc::Box<OsStr> into_boxed_os_str() &&;

  // An OsString is a formatting sink that never fails: write appends.
  core::fmt::Result write_str(Str text) {
    push(OsStr(text));
    return core::Ok();
  }

  friend bool operator==(const OsString& a, const OsString& b) noexcept { return a.as_os_str() == b.as_os_str(); }
  friend bool operator==(const OsString& a, OsStr b) noexcept { return a.as_os_str() == b; }
  friend std::strong_ordering operator<=>(const OsString& a, const OsString& b) noexcept {
    return a.as_os_str() <=> b.as_os_str();
  }
  friend std::strong_ordering operator<=>(const OsString& a, OsStr b) noexcept { return a.as_os_str() <=> b; }

 private:
  Vec<u8> bytes_;
};

inline OsString OsStr::to_os_string() const { return OsString(*this); }
inline OsString OsStr::into_os_string() const { return OsString(*this); }
inline OsString OsStr::to_ascii_lowercase() const {
  OsString s(*this);
  s.make_ascii_lowercase();
  return s;
}
inline OsString OsStr::to_ascii_uppercase() const {
  OsString s(*this);
  s.make_ascii_uppercase();
  return s;
}

}  // namespace vorx::ffi

namespace vorx::alloc {

// A boxed OsStr: bytes in an allocation of exactly their size (none when
// empty).
template <>
class Box<vorx::ffi::OsStr> {
 public:
  explicit Box(vorx::ffi::OsStr s) : ptr_(nullptr), len_(s.size()) {
    if (len_ == 0) return;
    ptr_ = static_cast<u8*>(alloc::allocate_or_abort(alloc::Layout{len_, 1}));
    std::memcpy(ptr_, s.data(), len_);
  }
  Box(Box&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)), len_(std::exchange(other.len_, 0)) {}
  Box& operator=(Box&& other) noexcept {
    if (this != &other) {
      release();
      ptr_ = std::exchange(other.ptr_, nullptr);
      len_ = std::exchange(other.len_, 0);
    }
    return *this;
  }
  ~Box() { release(); }

  vorx::ffi::OsStr as_os_str() const noexcept {
    return len_ == 0 ? vorx::ffi::OsStr() : vorx::ffi::OsStr::from_bytes(Slice<const u8>(ptr_, len_));
  }
  vorx::ffi::OsStr operator*() const noexcept { return as_os_str(); }
  vorx::ffi::OsString into_os_string() && {
    vorx::ffi::OsString s(as_os_str());
    release();
    return s;
  }

 private:
  void release() noexcept {
    if (ptr_ != nullptr) __vorxc::__vorx_dealloc(ptr_, len_, 1);
    ptr_ = nullptr;
    len_ = 0;
  }
  u8* ptr_;
  usize len_;
};

}  // namespace vorx::alloc

namespace vorx::ffi {
inline alloc::Box<OsStr> OsString::into_boxed_os_str() && {
  alloc::Box<OsStr> boxed(as_os_str());
  bytes_ = Vec<u8>();
  return boxed;
}
}  // namespace vorx::ffi

namespace vorx::core::fmt {
// Quoted and escaped; invalid bytes as \xHH.
template <>
struct Debug<vorx::ffi::OsStr> {
  static Result fmt(const vorx::ffi::OsStr& s, Formatter& f) { return ffi::debug_bytes(s.as_bytes(), f); }
};
template <>
struct Debug<vorx::ffi::OsString> {
  static Result fmt(const vorx::ffi::OsString& s, Formatter& f) { return ffi::debug_bytes(s.as_bytes(), f); }
};
}  // namespace vorx::core::fmt

template <>
struct std::hash<vorx::ffi::OsStr> {
  std::size_t operator()(vorx::ffi::OsStr s) const noexcept { return vorx::core::ffi::hash_bytes(s.as_bytes()); }
};
template <>
struct std::hash<vorx::ffi::OsString> {
  std::size_t operator()(const vorx::ffi::OsString& s) const noexcept {
    return vorx::core::ffi::hash_bytes(s.as_bytes());
  }
};
