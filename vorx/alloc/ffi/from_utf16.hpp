// Text from UTF-16: code units, or bytes in either byte order.
//
//   auto s = vorx::string::from_utf16(units);       // Result<String, FromUtf16Error>
//   auto t = vorx::string::from_utf16le(bytes);     // odd length is an error too
//
// An unpaired surrogate fails with "invalid utf-16: lone surrogate found";
// a byte input of odd length with "invalid utf-16: odd number of bytes".
#pragma once

#include "vorx/alloc/string/string.hpp"
#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/fmt/fwd.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/core/slice/slice.hpp"

namespace vorx::alloc::string {

class FromUtf16Error {
 public:
  enum class Kind : u8 { LoneSurrogate, OddLength };
  constexpr explicit FromUtf16Error(Kind kind) noexcept : kind_(kind) {}
  constexpr Kind kind() const noexcept { return kind_; }
  friend constexpr bool operator==(FromUtf16Error, FromUtf16Error) noexcept = default;

 private:
  Kind kind_;
};

VORX_API core::Result<String, FromUtf16Error> from_utf16(Slice<const u16> units);
// Each unpaired surrogate becomes U+FFFD.
VORX_API String from_utf16_lossy(Slice<const u16> units);
// Code units as pairs of bytes, little-endian and big-endian.
VORX_API core::Result<String, FromUtf16Error> from_utf16le(Slice<const u8> bytes);
VORX_API core::Result<String, FromUtf16Error> from_utf16be(Slice<const u8> bytes);

}  // namespace vorx::alloc::string

namespace vorx::string {
using alloc::string::from_utf16;
using alloc::string::from_utf16be;
using alloc::string::from_utf16le;
using alloc::string::from_utf16_lossy;
using alloc::string::FromUtf16Error;
}  // namespace vorx::string

namespace vorx::core::fmt {
template <>
struct Display<alloc::string::FromUtf16Error> {
  VORX_API static Result fmt(const alloc::string::FromUtf16Error& e, Formatter& f);
};
// FromUtf16Error { kind: LoneSurrogate }
template <>
struct Debug<alloc::string::FromUtf16Error> {
  VORX_API static Result fmt(const alloc::string::FromUtf16Error& e, Formatter& f);
};
}  // namespace vorx::core::fmt
