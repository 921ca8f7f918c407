// The entry points whose messages carry values.
#include "vorx/core/fmt/compile/format_args.hpp"
#include "vorx/core/panicking/panicking.hpp"

namespace vorx::core::panicking {

void panic_bounds_check(usize index, usize len, const Location& location) {
  // The text gives the length before the index, so the arguments go in the opposite order to the
  // parameters: index 7 with len 3 reads "the len is 3 but the index is 7".
  panic_fmt(vorx::format_args<"index out of bounds: the len is {} but the index is {}">(len, index),
            location);
}

void assert_failed_inner(AssertKind kind, const void* left, fmt::FmtFn left_debug, const void* right,
                         fmt::FmtFn right_debug, const fmt::Arguments* args, const Location& location) {
  Str op;
  switch (kind) {
    case AssertKind::Eq: op = "=="; break;
    case AssertKind::Ne: op = "!="; break;
    case AssertKind::Match: op = "matches"; break;
  }
  const fmt::Erased l{left, left_debug};
  const fmt::Erased r{right, right_debug};
  // panic_fmt never returns, so the shorter form below is reached only when args is null; a
  // caller's message is formatted as one nested argument.
  if (args != nullptr) {
    panic_fmt(vorx::format_args<"assertion `left {} right` failed: {}\n  left: {:?}\n right: {:?}">(
                  op, *args, l, r),
              location);
  }
  panic_fmt(vorx::format_args<"assertion `left {} right` failed\n  left: {:?}\n right: {:?}">(op, l, r),
            location);
}

void panic_misaligned_pointer_dereference(usize required, usize found, const Location& location) {
  // This route aborts instead of unwinding, and the false leaves the backtrace allowed; required 8
  // and found 4099 print as 0x8 and 0x1003.
  panic_nounwind_fmt(
      vorx::format_args<"misaligned pointer dereference: address must be a multiple of {:#x} but is {:#x}">(
          required, found),
      false, location);
}

void panic_invalid_enum_construction(u128 value, const Location& location) {
  panic_nounwind_fmt(vorx::format_args<"trying to construct an enum from an invalid value {:#x}">(value),
                     false, location);
}

}  // namespace vorx::core::panicking
