// PanicInfo: what a panic entry point hands to the panic handler.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/fmt/arguments.hpp"
#include "vorx/core/panicking/location.hpp"

namespace vorx::core::panicking {

struct PanicInfo {
  const fmt::Arguments* message;
  const Location* location;
  // False for the entry points that must not unwind.
  bool can_unwind;
  bool force_no_backtrace;
};

}  // namespace vorx::core::panicking

namespace __vorxc {
// The panic handler: every panic entry point ends here. Never returns.
extern "C" [[noreturn]] VORX_API void vorx_begin_unwind(const vorx::core::panicking::PanicInfo* info);
}  // namespace __vorxc
