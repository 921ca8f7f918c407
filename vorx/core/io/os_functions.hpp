// The operating-system side of the I/O error value, reached through one
// replaceable record so that this layer needs no operating system.
//
// An Error of the OS form holds only an errno code; its kind, its text and
// whether it means "interrupted" come from the record OS_FUNCTIONS points
// at. Until the platform layer installs its record, the defaults apply:
// no text, kind Uncategorized, never interrupted.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/fmt/fwd.hpp"
#include "vorx/core/io/error_kind.hpp"
#include "vorx/core/sync/atomic.hpp"

namespace vorx::core::io::error::os_functions {

struct OsFunctions {
  // Writes the human text for `code`.
  fmt::Result (*format)(i32 code, fmt::Formatter& f);
  ErrorKind (*decode_error_kind)(i32 code);
  bool (*is_interrupted)(i32 code);
};

// The record in force before any other is installed.
VORX_API extern const OsFunctions DEFAULT;

// The active record. Every writer stores the same platform record, so the
// accesses are plain (relaxed) word loads and stores.
VORX_API extern core::sync::Atomic<const OsFunctions*> OS_FUNCTIONS;

inline const OsFunctions& get() noexcept {
  return *OS_FUNCTIONS.load(core::sync::MemoryOrder::relaxed);
}

inline void set_functions(const OsFunctions* functions) noexcept {
  OS_FUNCTIONS.store(functions, core::sync::MemoryOrder::relaxed);
}

}  // namespace vorx::core::io::error::os_functions
