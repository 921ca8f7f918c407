// Whether a run of bytes is well-formed UTF-8 (no surrogates, no overlong
// forms, nothing above U+10FFFF): what the text readers check before they
// let bytes into a String.
#pragma once

#include "vorx/core/base/types.hpp"

namespace vorx::alloc::io::internal {

bool is_valid_utf8(const u8* p, usize n) noexcept;

}  // namespace vorx::alloc::io::internal
