/*
 * Checks where the first NUL stands before a CString is built, since that type relies on having
 * just one, at the end. Both make overloads refuse any NUL and then append their own, while
 * from_vec_with_nul accepts one only as the last byte. A refusal hands the bytes back inside the
 * error. into_string goes the other way, and the functions at the end write CString and two of the
 * errors as text.
 */
#include "vorx/alloc/ffi/c_string.hpp"

#include <cstring>

#include "vorx/alloc/fmt/impls.hpp"
#include "vorx/core/ffi/bytes_fmt.hpp"
#include "vorx/core/fmt/compile/format_args.hpp"

namespace vorx::alloc::ffi {

namespace {
// The index of the first NUL of `bytes`, or their length.
usize first_nul(Slice<const u8> bytes) noexcept {
  // memchr needs a valid pointer even for length 0, so an empty slice is answered without touching
  // its data pointer.
  if (bytes.is_empty()) return 0;
  const void* nul = std::memchr(bytes.data(), 0, bytes.size());
  return nul == nullptr ? bytes.size() : static_cast<usize>(static_cast<const u8*>(nul) - bytes.data());
}
}  // namespace

core::Result<CString, NulError> CString::make(Slice<const u8> bytes) {
  const usize nul = first_nul(bytes);
  // Room for the NUL is reserved together with the copy, which is made before the check because
  // NulError carries the bytes too.
  Vec<u8> out = Vec<u8>::with_capacity(bytes.size() + 1);
  out.extend_from_slice(bytes);
  if (nul != bytes.size()) return core::Err(NulError(nul, std::move(out)));
  out.push(0);
  return core::Ok(CString(std::move(out)));
}

core::Result<CString, NulError> CString::make(Vec<u8>&& bytes) {
  const usize nul = first_nul(bytes.as_slice());
  // Checked before the push, so a refused vector goes into the error without an added NUL.
  if (nul != bytes.size()) return core::Err(NulError(nul, std::move(bytes)));
  bytes.reserve_exact(1);
  bytes.push(0);
  return core::Ok(CString(std::move(bytes)));
}

core::Result<CString, FromVecWithNulError> CString::from_vec_with_nul(Vec<u8> bytes) {
  const usize nul = first_nul(bytes.as_slice());
  if (nul == bytes.size())
    return core::Err(FromVecWithNulError(FromVecWithNulError::Kind::NotNulTerminated, 0, std::move(bytes)));
  // The first NUL must also be the last byte: "ab\0" has nul 2 and size 3 and passes, while
  // "a\0b\0" has nul 1 and size 4 and fails with position 1.
  if (nul + 1 != bytes.size())
    return core::Err(FromVecWithNulError(FromVecWithNulError::Kind::InteriorNul, nul, std::move(bytes)));
  return core::Ok(CString(std::move(bytes)));
}

core::Result<String, IntoStringError> CString::into_string() && {
  const auto text = core::str::from_utf8(as_bytes());
  if (text.is_err()) return core::Err(IntoStringError(std::move(*this), text.error()));
  // into_bytes drops the NUL and leaves the same bytes that from_utf8 just accepted, which the
  // unchecked conversion depends on.
  return core::Ok(String::from_utf8_unchecked(std::move(*this).into_bytes()));
}

}  // namespace vorx::alloc::ffi

namespace vorx::core::fmt {

Result Debug<alloc::ffi::CString>::fmt(const alloc::ffi::CString& s, Formatter& f) {
  return ffi::debug_bytes(s.as_bytes(), f);
}

Result Display<alloc::ffi::FromVecWithNulError>::fmt(const alloc::ffi::FromVecWithNulError& e, Formatter& f) {
  if (e.kind() == alloc::ffi::FromVecWithNulError::Kind::NotNulTerminated)
    return f.write_str("data provided is not nul terminated");
  return vorx::write<"data provided contains an interior nul byte at pos {}">(f, e.position());
}

Result Debug<alloc::ffi::FromVecWithNulError>::fmt(const alloc::ffi::FromVecWithNulError& e, Formatter& f) {
  const bool interior = e.kind() == alloc::ffi::FromVecWithNulError::Kind::InteriorNul;
  const usize position = e.position();
  return f.debug_struct("FromVecWithNulError")
      .field_with("error_kind",
                  [&](Formatter& g) -> Result {
                    if (!interior) return g.write_str("NotNulTerminated");
                    return g.debug_tuple_field1_finish("InteriorNul", DebugValue::of(position));
                  })
      .field("bytes", e.as_bytes())
      .finish();
}

Result Display<alloc::ffi::IntoStringError>::fmt(const alloc::ffi::IntoStringError&, Formatter& f) {
  return f.write_str("C string contained non-utf8 bytes");
}

Result Debug<alloc::ffi::IntoStringError>::fmt(const alloc::ffi::IntoStringError& e, Formatter& f) {
  const str::Utf8Error error = e.utf8_error();
  return f.debug_struct_field2_finish("IntoStringError", "inner", DebugValue::of(e.as_cstring()), "error",
                                      DebugValue::of(error));
}

}  // namespace vorx::core::fmt
