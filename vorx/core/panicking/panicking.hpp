// The panic entry points: what compiled code and the library call when a
// check fails. All of them end in the panic handler and never return.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/fmt/arguments.hpp"
#include "vorx/core/panicking/fwd.hpp"
#include "vorx/core/panicking/location.hpp"
#include "vorx/core/panicking/panic_info.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::core::panicking {

// Unwinding panics (panic itself is in fwd.hpp).
[[noreturn]] VORX_API VORX_COLD void panic_fmt(const fmt::Arguments& message, const Location& location);
// A message that must be a plain text, reported at a location in the library.
[[noreturn]] VORX_API VORX_COLD void const_panic_fmt(const fmt::Arguments& message);
// panic_bounds_check: in fwd.hpp.

// The comparison a failed assertion made.
enum class AssertKind : u8 { Eq = 0, Ne = 1, Match = 2 };
// "assertion `left {op} right` failed[: {args}]\n  left: {left:?}\n right: {right:?}"; the
// operands are given as a value with its Debug function.
[[noreturn]] VORX_API VORX_COLD void assert_failed_inner(AssertKind kind, const void* left,
                                                         fmt::FmtFn left_debug, const void* right,
                                                         fmt::FmtFn right_debug,
                                                         const fmt::Arguments* args,
                                                         const Location& location);

// Panics that must not unwind: the process aborts after the hook.
[[noreturn]] VORX_API VORX_COLD void panic_nounwind_fmt(const fmt::Arguments& message,
                                                        bool force_no_backtrace,
                                                        const Location& location);
[[noreturn]] VORX_API VORX_COLD void panic_nounwind(Str message);
[[noreturn]] VORX_API VORX_COLD void panic_nounwind_nobacktrace(Str message);
[[noreturn]] VORX_API VORX_COLD void panic_cannot_unwind();
[[noreturn]] VORX_API VORX_COLD void panic_in_cleanup();
[[noreturn]] VORX_API VORX_COLD void panic_null_pointer_dereference(const Location& location);
[[noreturn]] VORX_API VORX_COLD void panic_null_reference_constructed(const Location& location);
// "misaligned pointer dereference: address must be a multiple of {:#x} but is {:#x}"
[[noreturn]] VORX_API VORX_COLD void panic_misaligned_pointer_dereference(usize required,
                                                                          usize found,
                                                                          const Location& location);
// "trying to construct an enum from an invalid value {:#x}"
[[noreturn]] VORX_API VORX_COLD void panic_invalid_enum_construction(u128 value,
                                                                     const Location& location);

// The fixed arithmetic and coroutine messages.
namespace panic_const {
#define VORX_PANIC_CONST(name, text) [[noreturn]] VORX_API VORX_COLD void name(const Location& location);
#include "vorx/core/panicking/panic_const.def"
#undef VORX_PANIC_CONST
}  // namespace panic_const

}  // namespace vorx::core::panicking

namespace vorx::core::num::imp::overflow_panic {
#define VORX_OVERFLOW_PANIC(name, text) \
  [[noreturn]] VORX_API VORX_COLD void name(const panicking::Location& location);
#include "vorx/core/panicking/overflow_panic.def"
#undef VORX_OVERFLOW_PANIC
}  // namespace vorx::core::num::imp::overflow_panic
