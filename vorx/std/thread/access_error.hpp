// AccessError: a thread-local was used during or after its destruction at
// thread exit.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/panicking/location.hpp"

namespace vorx::thread {

struct AccessError {
  // "already destroyed"
  core::fmt::Result fmt(core::fmt::Formatter& f) const { return f.write_str("already destroyed"); }
  // "AccessError"
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const { return f.write_str("AccessError"); }

  friend constexpr bool operator==(AccessError, AccessError) noexcept { return true; }
};

// Panics at `location` with "cannot access a Thread Local Storage value
// during or after destruction: AccessError".
[[noreturn]] VORX_API VORX_COLD void panic_access_error(const core::panicking::Location& location);

}  // namespace vorx::thread
