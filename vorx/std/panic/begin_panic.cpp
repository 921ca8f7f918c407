/*
 * Starts a panic from a static text: the text is wrapped in a payload, the hook step turns that
 * into an exception, and the exception is raised.
 */
#include "vorx/std/panic/begin_panic.hpp"

#include "vorx/alloc/boxed/any_box.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/panicking/panic_payload.hpp"
#include "vorx/std/panicking/unwind_with_hook.hpp"
#include "vorx/std/sys/pal/unix/abort.hpp"
#include "vorx/std/sys/backtrace/short_backtrace.hpp"

namespace vorx::panicking {

namespace internal {

core::fmt::Result Payload::fmt(core::fmt::Formatter& f) {
  if (inner_.is_none()) sys::pal::unix::abort_internal();
  return f.write_str(*inner_);
}

core::RawAny Payload::take_box() {
  if (inner_.is_none()) sys::pal::unix::abort_internal();
  const Str text = *inner_;
  // Emptied so that the text is handed over once; a later fmt, get or take_box aborts.
  inner_ = None;
  return alloc::AnyBox::make(text).into_raw();
}

core::AnyRef Payload::get() {
  if (inner_.is_none()) sys::pal::unix::abort_internal();
  return core::AnyRef::of(*inner_);
}

}  // namespace internal

namespace {

[[noreturn]] void empty_panic(Str text) { begin_panic(text, core::panicking::Location::caller()); }

}  // namespace

void begin_panic(Str text, const core::panicking::Location& location) {
  sys::backtrace::__vorx_end_short_backtrace([text, &location] {
    // Declared outside the block so that it outlives the payload, which is destroyed before the
    // raise.
    _Unwind_Exception* exception;
    {
      internal::Payload payload(text);
      exception =
          internal::hook_then_exception(core::panicking::PanicPayload::of(payload), location, true, false);
    }
    internal::raise(exception);
  });
}

// A pointer cannot supply a location, so empty_panic passes its own.
void (*const EMPTY_PANIC)(Str) = &empty_panic;

}  // namespace vorx::panicking
