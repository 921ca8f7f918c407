// CString: an owned C string on the library heap; its buffer always ends
// with its only NUL.
//
//   auto c = vorx::ffi::CString::make("name");          // Result<CString, NulError>
//   ::puts(c.unwrap().as_ptr());
//   auto v = vorx::ffi::CString::from_vec_with_nul(std::move(bytes));
//
// `make` is the constructor from bytes without a NUL (it appends one);
// from_vec_with_nul takes bytes that already end in it.
#pragma once

#include <utility>

#include "vorx/alloc/ffi/nul_error.hpp"
#include "vorx/alloc/string/string.hpp"
#include "vorx/alloc/vec/vec.hpp"
#include "vorx/core/base/export.hpp"
#include "vorx/core/ffi/c_str.hpp"
#include "vorx/core/fmt/fwd.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/core/str/from_utf8.hpp"

namespace vorx::alloc::ffi {

using core::ffi::CStr;

// CString::from_vec_with_nul found a NUL before the end, or none at the end;
// the bytes come back with the error.
class FromVecWithNulError {
 public:
  enum class Kind : u8 { InteriorNul, NotNulTerminated };

  FromVecWithNulError(Kind kind, usize position, Vec<u8> bytes) noexcept
      : kind_(kind), position_(position), bytes_(std::move(bytes)) {}

  Kind kind() const noexcept { return kind_; }
  // Where the first NUL stands (InteriorNul only).
  usize position() const noexcept { return position_; }
  const Vec<u8>& as_bytes() const noexcept { return bytes_; }
  Vec<u8> into_bytes() && noexcept { return std::move(bytes_); }

 private:
  Kind kind_;
  usize position_;
  Vec<u8> bytes_;
};

class CString;

// CString::into_string met bytes that are not UTF-8; the C string comes
// back with the error.
class IntoStringError;

class CString {
 public:
  // The empty C string.
  CString() : bytes_(Vec<u8>{0}) {}

  // A copy of `bytes` with a NUL appended, or the NulError of the first NUL.
  VORX_API static core::Result<CString, NulError> make(Slice<const u8> bytes);
  static core::Result<CString, NulError> make(Str text) { return make(Slice<const u8>(text.bytes(), text.size())); }
  static core::Result<CString, NulError> make(const char* text) { return make(Str(text)); }
  // Takes the vector and appends the NUL (the NulError gives it back).
  VORX_API static core::Result<CString, NulError> make(Vec<u8>&& bytes);
  // Takes bytes that end in their only NUL.
  VORX_API static core::Result<CString, FromVecWithNulError> from_vec_with_nul(Vec<u8> bytes);
  // Takes bytes without NUL and appends it; not checked.
  static CString from_vec_unchecked(Vec<u8> bytes) {
    bytes.push(0);
    return CString(std::move(bytes));
  }

  CStr as_c_str() const noexcept { return CStr::from_bytes_with_nul_unchecked(bytes_.as_slice()); }
  operator CStr() const noexcept { return as_c_str(); }
  const char* as_ptr() const noexcept { return reinterpret_cast<const char*>(bytes_.data()); }
  usize count_bytes() const noexcept { return bytes_.size() - 1; }
  Slice<const u8> as_bytes() const noexcept { return Slice<const u8>(bytes_.data(), bytes_.size() - 1); }
  Slice<const u8> as_bytes_with_nul() const noexcept { return bytes_.as_slice(); }

  // The bytes without the NUL, and with it.
  Vec<u8> into_bytes() && noexcept {
    bytes_.set_len(bytes_.size() - 1);
    return std::move(bytes_);
  }
  Vec<u8> into_bytes_with_nul() && noexcept { return std::move(bytes_); }
  // The text when the bytes are UTF-8, else the C string back with the error.
  VORX_API core::Result<String, IntoStringError> into_string() &&;

  friend bool operator==(const CString& a, const CString& b) noexcept { return a.as_c_str() == b.as_c_str(); }
  friend auto operator<=>(const CString& a, const CString& b) noexcept { return a.as_c_str() <=> b.as_c_str(); }

 private:
  explicit CString(Vec<u8> with_nul) noexcept : bytes_(std::move(with_nul)) {}
  Vec<u8> bytes_;  // ends with the NUL
};

class IntoStringError {
 public:
  IntoStringError(CString inner, core::str::Utf8Error error) noexcept : inner_(std::move(inner)), error_(error) {}
  const CString& as_cstring() const noexcept { return inner_; }
  CString into_cstring() && noexcept { return std::move(inner_); }
  core::str::Utf8Error utf8_error() const noexcept { return error_; }

 private:
  CString inner_;
  core::str::Utf8Error error_;
};

}  // namespace vorx::alloc::ffi

namespace vorx::core::fmt {
template <>
struct Debug<alloc::ffi::CString> {
  VORX_API static Result fmt(const alloc::ffi::CString& s, Formatter& f);
};
// "data provided contains an interior nul byte at pos {position}" or "data
// provided is not nul terminated".
template <>
struct Display<alloc::ffi::FromVecWithNulError> {
  VORX_API static Result fmt(const alloc::ffi::FromVecWithNulError& e, Formatter& f);
};
// FromVecWithNulError { error_kind: InteriorNul(1), bytes: [...] }
template <>
struct Debug<alloc::ffi::FromVecWithNulError> {
  VORX_API static Result fmt(const alloc::ffi::FromVecWithNulError& e, Formatter& f);
};
// "C string contained non-utf8 bytes"
template <>
struct Display<alloc::ffi::IntoStringError> {
  VORX_API static Result fmt(const alloc::ffi::IntoStringError& e, Formatter& f);
};
// IntoStringError { inner: "a\xFF", error: Utf8Error { .. } }
template <>
struct Debug<alloc::ffi::IntoStringError> {
  VORX_API static Result fmt(const alloc::ffi::IntoStringError& e, Formatter& f);
};
}  // namespace vorx::core::fmt
