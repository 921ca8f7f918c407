// NulError: the bytes given for a C string contained a NUL.
//
// It keeps the rejected bytes so that the caller can have them back.
#pragma once

#include <utility>

#include "vorx/alloc/vec/vec.hpp"
#include "vorx/core/base/export.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/io/error.hpp"
#include "vorx/core/io/messages.hpp"

namespace vorx::alloc::ffi {

class NulError {
 public:
  NulError(usize position, Vec<u8> bytes) noexcept : position_(position), bytes_(std::move(bytes)) {}

  // Where the first NUL stands.
  usize nul_position() const noexcept { return position_; }
  const Vec<u8>& as_bytes() const noexcept { return bytes_; }
  Vec<u8> into_vec() && noexcept { return std::move(bytes_); }

  // As an I/O error: the bytes are released and the static message "data
  // provided contains a nul byte" (InvalidInput) remains.
  operator core::io::Error() && noexcept {
    bytes_ = Vec<u8>();
    return core::io::Error(core::io::messages::NUL_ERROR);
  }

 private:
  usize position_;
  Vec<u8> bytes_;
};

}  // namespace vorx::alloc::ffi

namespace vorx::core::fmt {

// "nul byte found in provided data at position: {position}"
template <>
struct Display<alloc::ffi::NulError> {
  VORX_API static Result fmt(const alloc::ffi::NulError& e, Formatter& f);
};
// NulError(position, [bytes...])
template <>
struct Debug<alloc::ffi::NulError> {
  VORX_API static Result fmt(const alloc::ffi::NulError& e, Formatter& f);
};

}  // namespace vorx::core::fmt
