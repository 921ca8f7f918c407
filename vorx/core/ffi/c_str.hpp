// CStr: a borrowed C string, the bytes up to and including its one NUL.
//
//   auto s = vorx::ffi::CStr::from_bytes_with_nul(bytes);   // checked
//   const char* p = s.unwrap().as_ptr();                    // for the C library
//   vorx::ffi::CStr t = vorx::ffi::CStr::from_ptr(argv[0]);
//
// The view keeps its length, so the bytes without the NUL are at hand in
// constant time. Debug writes the bytes quoted and escaped as a platform
// string's (see bytes_fmt.hpp); Display goes through display().
#pragma once

#include <compare>
#include <cstring>

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/fmt/fwd.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/core/slice/slice.hpp"
#include "vorx/core/str/from_utf8.hpp"

namespace vorx::core::ffi {

// CStr::from_bytes_with_nul found a NUL before the end, or none at the end.
class FromBytesWithNulError {
 public:
  enum class Kind : u8 { InteriorNul, NotNulTerminated };

  static constexpr FromBytesWithNulError interior_nul(usize position) noexcept {
    return FromBytesWithNulError(Kind::InteriorNul, position);
  }
  static constexpr FromBytesWithNulError not_nul_terminated() noexcept {
    return FromBytesWithNulError(Kind::NotNulTerminated, 0);
  }
  constexpr Kind kind() const noexcept { return kind_; }
  // Where the first NUL stands (InteriorNul only).
  constexpr usize position() const noexcept { return position_; }
  friend constexpr bool operator==(FromBytesWithNulError, FromBytesWithNulError) noexcept = default;

 private:
  constexpr FromBytesWithNulError(Kind kind, usize position) noexcept : kind_(kind), position_(position) {}
  Kind kind_;
  usize position_;
};

// CStr::from_bytes_until_nul found no NUL.
struct FromBytesUntilNulError {
  friend constexpr bool operator==(FromBytesUntilNulError, FromBytesUntilNulError) noexcept { return true; }
};

class CStr {
 public:
  // The empty C string.
  constexpr CStr() noexcept : ptr_(""), len_(0) {}

  // The C string at `ptr`, which must be NUL-terminated and live as long
  // as the view.
  static CStr from_ptr(const char* ptr) noexcept { return CStr(ptr, std::strlen(ptr)); }
  // `bytes` must end in their only NUL.
  static Result<CStr, FromBytesWithNulError> from_bytes_with_nul(Slice<const u8> bytes) noexcept {
    const void* nul = bytes.is_empty() ? nullptr : std::memchr(bytes.data(), 0, bytes.size());
    if (nul == nullptr) return Err(FromBytesWithNulError::not_nul_terminated());
    const usize at = static_cast<usize>(static_cast<const u8*>(nul) - bytes.data());
    if (at + 1 != bytes.size()) return Err(FromBytesWithNulError::interior_nul(at));
    return Ok(CStr(reinterpret_cast<const char*>(bytes.data()), at));
  }
  // The C string that `bytes` start with, up to the first NUL.
  static Result<CStr, FromBytesUntilNulError> from_bytes_until_nul(Slice<const u8> bytes) noexcept {
    const void* nul = bytes.is_empty() ? nullptr : std::memchr(bytes.data(), 0, bytes.size());
    if (nul == nullptr) return Err(FromBytesUntilNulError{});
    return Ok(CStr(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<usize>(static_cast<const u8*>(nul) - bytes.data())));
  }
  // `bytes` end in their only NUL; not checked.
  static CStr from_bytes_with_nul_unchecked(Slice<const u8> bytes) noexcept {
    return CStr(reinterpret_cast<const char*>(bytes.data()), bytes.size() - 1);
  }

  constexpr const char* as_ptr() const noexcept { return ptr_; }
  // The length without the NUL.
  constexpr usize count_bytes() const noexcept { return len_; }
  constexpr bool is_empty() const noexcept { return len_ == 0; }
  // The bytes without the NUL, and with it.
  Slice<const u8> to_bytes() const noexcept { return Slice<const u8>(reinterpret_cast<const u8*>(ptr_), len_); }
  Slice<const u8> to_bytes_with_nul() const noexcept {
    return Slice<const u8>(reinterpret_cast<const u8*>(ptr_), len_ + 1);
  }
  // The text, when the bytes are UTF-8.
  Result<Str, str::Utf8Error> to_str() const noexcept { return str::from_utf8(to_bytes()); }

  // Bytewise, as strcmp orders.
  friend bool operator==(CStr a, CStr b) noexcept {
    return a.len_ == b.len_ && std::memcmp(a.ptr_, b.ptr_, a.len_) == 0;
  }
  friend std::strong_ordering operator<=>(CStr a, CStr b) noexcept {
    const usize n = a.len_ < b.len_ ? a.len_ : b.len_;
    const int c = n == 0 ? 0 : std::memcmp(a.ptr_, b.ptr_, n);
    if (c != 0) return c <=> 0;
    return a.len_ <=> b.len_;
  }

  // Lossy text for "{}" (see bytes_fmt.hpp).
  class Display;
  Display display() const noexcept;

 private:
  constexpr CStr(const char* ptr, usize len) noexcept : ptr_(ptr), len_(len) {}
  const char* ptr_;
  usize len_;
};

class CStr::Display {
 public:
  explicit Display(CStr s) noexcept : s_(s) {}
  VORX_API fmt::Result fmt(fmt::Formatter& f) const;

 private:
  CStr s_;
};
inline CStr::Display CStr::display() const noexcept { return Display(*this); }

}  // namespace vorx::core::ffi

namespace vorx::core::fmt {
template <>
struct Debug<ffi::CStr> {
  VORX_API static Result fmt(const ffi::CStr& s, Formatter& f);
};
// "data provided contains an interior nul byte at byte position {position}"
// or "data provided is not nul terminated".
template <>
struct Display<ffi::FromBytesWithNulError> {
  VORX_API static Result fmt(const ffi::FromBytesWithNulError& e, Formatter& f);
};
// InteriorNul { position: 1 } or NotNulTerminated
template <>
struct Debug<ffi::FromBytesWithNulError> {
  VORX_API static Result fmt(const ffi::FromBytesWithNulError& e, Formatter& f);
};
// "data provided does not contain a nul"
template <>
struct Display<ffi::FromBytesUntilNulError> {
  VORX_API static Result fmt(const ffi::FromBytesUntilNulError& e, Formatter& f);
};
template <>
struct Debug<ffi::FromBytesUntilNulError> {
  VORX_API static Result fmt(const ffi::FromBytesUntilNulError& e, Formatter& f);
};
}  // namespace vorx::core::fmt
