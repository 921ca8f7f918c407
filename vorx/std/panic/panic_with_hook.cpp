/*
 * Carries out the steps of a panic around its hook: the call of the registered or default hook,
 * and the two aborts, one for a panic that must not run the hook and one for a panic that may not
 * unwind. panic_with_hook() passes the exception from hook_then_exception() straight to raise().
 */
#include "vorx/std/panic/panic_with_hook.hpp"

#include "vorx/core/fmt/compile/format_args.hpp"
#include "vorx/core/fmt/impls/vocabulary.hpp"
#include "vorx/std/panic/hook_registry.hpp"
#include "vorx/std/panicking/unwind_with_hook.hpp"
#include "vorx/std/sys/pal/unix/abort.hpp"
#include "vorx/std/sys/stdio/raw_stderr_sink.hpp"

namespace vorx::panicking {

namespace {

// The payload's own Display, as a format argument.
struct PayloadDisplay {
  core::panicking::PanicPayload payload;
  core::fmt::Result fmt(core::fmt::Formatter& f) const { return payload.fmt(f); }
};

}  // namespace

namespace internal {

void abort_before_hook(panic_count::MustAbort reason, core::panicking::PanicPayload payload,
                       const core::panicking::Location& location) {
  sys::stdio::RawStderr err;
  // Only this branch runs the payload's fmt(). In the other, a FormatStringPayload has no
  // as_str(), so its message shows as an empty line.
  if (reason == panic_count::MustAbort::AlwaysAbort) {
    (void)vorx::write<"aborting due to panic at {}:\n{}\n">(err, location, PayloadDisplay{payload});
  } else {
    // No formatting code of the program runs here: only a static text is
    // shown.
    const Str text = payload.as_str().unwrap_or(Str());
    (void)vorx::write<"panicked at {}:\n{}\nthread panicked while processing panic. aborting.\n">(
        err, location, text);
  }
  sys::pal::unix::abort_internal();
}

void run_hook(core::panicking::PanicPayload payload, const core::panicking::Location& location,
              bool can_unwind, bool force_no_backtrace) {
  // Held until the function returns: set_hook() and take_hook() need the write lock to swap the
  // slot, so the callable cannot be released while it runs.
  auto hook = HOOK.read();
  const panic::PanicHookInfo info(payload.get(), location, can_unwind, force_no_backtrace);
  if (hook->is_default()) {
    default_hook(info);
  } else {
    hook->table->call(hook->data, info);
  }
}

void abort_non_unwinding() {
  sys::stdio::stderr_write_all("thread caused non-unwinding panic. aborting.\n");
  sys::pal::unix::abort_internal();
}

}  // namespace internal

void panic_with_hook(core::panicking::PanicPayload payload, const core::panicking::Location& location,
                     bool can_unwind, bool force_no_backtrace) {
  internal::raise(internal::hook_then_exception(payload, location, can_unwind, force_no_backtrace));
}

}  // namespace vorx::panicking
