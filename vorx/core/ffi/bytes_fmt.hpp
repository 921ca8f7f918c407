// The text forms of a byte string that need not be UTF-8, shared by the
// platform strings, C strings and paths.
//
//   display  the bytes as UTF-8, each invalid sequence (see utf8_chunks.hpp)
//            replaced by one U+FFFD, padded by the formatter's fill,
//            alignment, width and precision counted in output characters
//   debug    quoted; valid text escaped as a string's Debug form, each
//            invalid byte as \x and two upper-case hexadecimal digits
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/slice/slice.hpp"

namespace vorx::core::ffi {

VORX_API fmt::Result display_bytes(Slice<const u8> bytes, fmt::Formatter& f);
VORX_API fmt::Result debug_bytes(Slice<const u8> bytes, fmt::Formatter& f);

// The hash of a byte string: stable within a process, the same for equal
// bytes wherever they live.
VORX_API u64 hash_bytes(Slice<const u8> bytes) noexcept;

}  // namespace vorx::core::ffi
