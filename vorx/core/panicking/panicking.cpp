/*
 * Turns each kind of failure into a PanicInfo on the stack and hands it to vorx_begin_unwind,
 * which never returns. The entry points differ only in the message, the location and two flags:
 * whether the panic may unwind and whether its backtrace is suppressed. Plain texts are first
 * wrapped as fmt::Arguments, so the handler receives one message type.
 */
#include "vorx/core/panicking/panicking.hpp"

namespace vorx::core::panicking {

namespace {
// Inlined into every entry point: each frame between a panic and the catch
// is one more for the unwinder to walk, twice.
[[noreturn, gnu::always_inline]] inline void begin(const fmt::Arguments& message, const Location& location,
                                                   bool can_unwind, bool force_no_backtrace) {
  // Only addresses are stored; temporaries built in a caller's argument list still exist here
  // because their full expression never finishes.
  const PanicInfo info{&message, &location, can_unwind, force_no_backtrace};
  __vorxc::vorx_begin_unwind(&info);
}
}  // namespace

void panic_fmt(const fmt::Arguments& message, const Location& location) {
  begin(message, location, true, false);
}

void panic(Str message, const Location& location) {
  begin(fmt::Arguments::from_str(message), location, true, false);
}

void const_panic_fmt(const fmt::Arguments& message) {
  // The default argument is evaluated at this call, so the reported position is this line and not
  // the caller's.
  panic_fmt(message, Location::caller());
}

void panic_nounwind_fmt(const fmt::Arguments& message, bool force_no_backtrace,
                        const Location& location) {
  // The flag order differs from the parameters above: false is can_unwind, and force_no_backtrace
  // comes last.
  begin(message, location, false, force_no_backtrace);
}

void panic_nounwind(Str message) {
  begin(fmt::Arguments::from_str(message), Location::caller(), false, false);
}

void panic_nounwind_nobacktrace(Str message) {
  begin(fmt::Arguments::from_str(message), Location::caller(), false, true);
}

void panic_cannot_unwind() { panic_nounwind("panic in a function that cannot unwind"); }

void panic_in_cleanup() { panic_nounwind_nobacktrace("panic in a destructor during cleanup"); }

void panic_null_pointer_dereference(const Location& location) {
  panic_nounwind_fmt(fmt::Arguments::from_str("null pointer dereference occurred"), false, location);
}

void panic_null_reference_constructed(const Location& location) {
  panic_nounwind_fmt(fmt::Arguments::from_str("null reference produced"), false, location);
}

namespace panic_const {
// The header expands the same list into declarations, so an entry added to the .def file gains
// both.
#define VORX_PANIC_CONST(name, text) \
  void name(const Location& location) { begin(fmt::Arguments::from_str(text), location, true, false); }
#include "vorx/core/panicking/panic_const.def"
#undef VORX_PANIC_CONST
}  // namespace panic_const

}  // namespace vorx::core::panicking

namespace vorx::core::num::imp::overflow_panic {
// These functions sit in another namespace but can still name begin, which is local to this source
// file.
#define VORX_OVERFLOW_PANIC(name, text)                                      \
  void name(const panicking::Location& location) {                          \
    panicking::begin(fmt::Arguments::from_str(text), location, true, false); \
  }
#include "vorx/core/panicking/overflow_panic.def"
#undef VORX_OVERFLOW_PANIC
}  // namespace vorx::core::num::imp::overflow_panic
