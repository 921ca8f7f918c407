// The Linux side of the I/O error value: errno, its decoding into an
// ErrorKind, its text, and the OsFunctions record that carries them.
#pragma once

#include "vorx/core/base/types.hpp"
#include "vorx/core/fmt/fwd.hpp"
#include "vorx/core/io/error.hpp"
#include "vorx/core/io/error_kind.hpp"
#include "vorx/core/io/os_functions.hpp"

namespace vorx::sys::pal::unix::os {

// The calling thread's errno.
i32 errno_value() noexcept;

// The kind of an errno code; codes outside the table are Uncategorized.
core::io::ErrorKind decode_error_kind(i32 code) noexcept;

// Whether `code` is EINTR.
bool is_interrupted(i32 code) noexcept;

// Writes the C library's text for `code` (invalid UTF-8 replaced by
// U+FFFD); panics with "strerror_r failure" when the library fails.
core::fmt::Result format_error(i32 code, core::fmt::Formatter& f);

// Writes `text`, each ill-formed UTF-8 sequence (its longest prefix that
// could have begun a valid one) replaced by U+FFFD.
core::fmt::Result write_utf8_lossy(const u8* text, usize size, core::fmt::Formatter& f);

// The record holding the three functions above.
extern const core::io::error::os_functions::OsFunctions OS_FUNCTIONS_RECORD;

// Makes OS_FUNCTIONS point at the record; cheap when it already does.
inline void install_os_functions() noexcept {
  namespace osf = core::io::error::os_functions;
  if (osf::OS_FUNCTIONS.load(core::sync::MemoryOrder::relaxed) != &OS_FUNCTIONS_RECORD)
    osf::set_functions(&OS_FUNCTIONS_RECORD);
}

}  // namespace vorx::sys::pal::unix::os
