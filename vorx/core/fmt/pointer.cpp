// Pointers: "0x" and lower-case hexadecimal; "#" zero-pads to 16 digits.
#include "vorx/core/fmt/builtin.hpp"
#include "vorx/core/fmt/formatter.hpp"

namespace vorx::core::fmt {

namespace {
// "0x" and sixteen digits.
constexpr u16 FULL_POINTER_WIDTH = 2 + 2 * sizeof(usize);
}  // namespace

Result pointer_fmt_inner(usize address, Formatter& f) {
  // The changes below are meant for this one number; the saved options go back even when rendering
  // fails, so later output through `f` is unaffected.
  const FormattingOptions saved = f.options();
  FormattingOptions& o = f.options_mut();
  if (o.get_alternate()) {
    o.sign_aware_zero_pad(true);
    // An explicit width is kept; otherwise 18 columns cover "0x" and sixteen digits.
    if (o.get_width().is_none()) o.width_opt(Some(FULL_POINTER_WIDTH));
  }
  // Set only after the caller's own "#" was tested above, since this forces the prefix for every
  // pointer.
  o.alternate(true);
  const Result r = num::fmt_hex_u64(address, false, f);
  f.set_options(saved);
  return r;
}

Result wide_pointer_fmt_inner(usize address, DebugValue metadata, Formatter& f) {
  const auto addr = [address](Formatter& inner) { return pointer_fmt_inner(address, inner); };
  return f.debug_struct("Pointer").field_with("addr", addr).field_value("metadata", metadata).finish();
}

}  // namespace vorx::core::fmt
