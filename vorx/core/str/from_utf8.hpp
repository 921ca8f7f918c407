// Validating UTF-8: from_utf8 and its error value.
//
//   auto text = vorx::str::from_utf8(bytes);
//   if (text.is_err()) {
//     usize good = text.error().valid_up_to();      // bytes [0, good) are valid
//     auto bad = text.error().error_len();          // None: the input ends mid-sequence
//   }
//
// Valid UTF-8 is the shortest form of each scalar value: no overlong forms,
// no surrogates (U+D800 to U+DFFF), nothing above U+10FFFF. ASCII is checked
// 32 bytes at a time a word at a time; other text goes through a
// table-driven automaton in blocks of 32 bytes without branching on the
// data, and only a failing block is scanned again byte by byte to say
// where and how it fails.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/fmt/fwd.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/core/slice/slice.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::core::str {

// Where and how a byte sequence stops being UTF-8.
class Utf8Error {
 public:
  constexpr Utf8Error(usize valid_up_to, Option<u8> error_len) noexcept
      : valid_up_to_(valid_up_to), error_len_(error_len) {}

  // The length of the longest valid prefix.
  constexpr usize valid_up_to() const noexcept { return valid_up_to_; }
  // The length of the invalid sequence at valid_up_to() (1 to 3 bytes, the
  // maximal prefix of a well-formed sequence, or the lone bad byte); None
  // when the input ends inside a sequence that more bytes could complete.
  constexpr Option<u8> error_len() const noexcept { return error_len_; }

  friend constexpr bool operator==(const Utf8Error& a, const Utf8Error& b) noexcept {
    return a.valid_up_to_ == b.valid_up_to_ && a.error_len_ == b.error_len_;
  }

 private:
  usize valid_up_to_;
  Option<u8> error_len_;
};

// Checks that `bytes` are UTF-8; the text on success.
VORX_API Result<Str, Utf8Error> from_utf8(Slice<const u8> bytes) noexcept;

// The length of the well-formed UTF-8 sequence that starts `bytes` (1 to 4),
// or 0 when none does within `bytes.size()` bytes.
VORX_API usize well_formed_prefix(Slice<const u8> bytes) noexcept;

}  // namespace vorx::core::str

namespace vorx::str {
using core::str::from_utf8;
using core::str::Utf8Error;
}  // namespace vorx::str

namespace vorx::core::fmt {
// "invalid utf-8 sequence of {n} bytes from index {i}", or "incomplete utf-8
// byte sequence from index {i}" without an error length.
template <>
struct Display<str::Utf8Error> {
  VORX_API static Result fmt(const str::Utf8Error& e, Formatter& f);
};
// Utf8Error { valid_up_to: 1, error_len: Some(1) }
template <>
struct Debug<str::Utf8Error> {
  VORX_API static Result fmt(const str::Utf8Error& e, Formatter& f);
};
}  // namespace vorx::core::fmt
