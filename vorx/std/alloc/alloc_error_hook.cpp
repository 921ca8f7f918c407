#include "vorx/std/alloc/alloc_error_hook.hpp"

#include "vorx/core/fmt/decimal.hpp"
#include "vorx/core/panicking/panicking.hpp"
#include "vorx/panic_unwind/try.hpp"
#include "vorx/std/panic/backtrace_style.hpp"
#include "vorx/std/sys/pal/unix/abort.hpp"
#include "vorx/std/sys/backtrace/lock.hpp"
#include "vorx/std/sys/backtrace/short_backtrace.hpp"
#include "vorx/std/sys/stdio/stderr_raw.hpp"

namespace vorx::alloc {

using core::sync::Atomic;
using core::sync::MemoryOrder;

Atomic<AllocErrorHook> HOOK{nullptr};

namespace {

// Set by the first run of the default hook and never cleared.
Atomic<bool> g_report_started{false};

constexpr Str FAILED_PREFIX = "memory allocation of ";
constexpr Str FAILED_SUFFIX = " bytes failed";

// "memory allocation of {size} bytes failed" followed by `tail`, assembled on
// the stack.
struct FailureLine {
  char bytes[128];
  usize size = 0;

  FailureLine(usize requested, Str tail) {
    char digits[core::fmt::MAX_U64_DIGITS];
    for (Str piece : {FAILED_PREFIX, core::fmt::decimal_digits(requested, digits + sizeof digits),
                      FAILED_SUFFIX, tail}) {
      __builtin_memcpy(bytes + size, piece.data(), piece.size());
      size += piece.size();
    }
  }
  Str text() const { return Str(bytes, size); }
};

// Runs the installed hook. A panic from it is stopped here: nothing unwinds
// out of an allocation failure, so it ends the process as a panic in a
// function that cannot unwind (reported, then aborted).
void run_hook(const alloc::Layout& layout) {
  auto body = [](void* data) {
    const alloc::Layout& failed = *static_cast<const alloc::Layout*>(data);
    AllocErrorHook hook = HOOK.load(MemoryOrder::acquire);
    if (hook == nullptr) default_alloc_error_hook(failed);
    else hook(failed);
  };
  auto on_catch = [](void*, void*) { core::panicking::panic_cannot_unwind(); };
  alloc::Layout copy = layout;
  __vorxc::__vorx_try(body, &copy, on_catch);
}

[[noreturn]] void oom_body(const void* layout) {
  run_hook(*static_cast<const alloc::Layout*>(layout));
  sys::pal::unix::abort_internal();
}

}  // namespace

void set_alloc_error_hook(AllocErrorHook hook) { HOOK.store(hook, MemoryOrder::release); }

void default_alloc_error_hook(alloc::Layout layout) {
  if (g_report_started.exchange(true, MemoryOrder::relaxed)) {
    sys::stdio::stderr_write_all(
        FailureLine(layout.size, "\nskipping backtrace printing to avoid potential recursion\n").text());
    return;
  }
  sys::stdio::stderr_write_all(FailureLine(layout.size, "\n").text());
  const sys::backtrace::BacktraceLock lock = sys::backtrace::lock();
  const Option<panic::BacktraceStyle> style = panic::get_backtrace_style();
  if (style.is_none()) return;
  switch (*style) {
    case panic::BacktraceStyle::Short:
    case panic::BacktraceStyle::Full:
      // The backtrace of the failing allocation is printed here once the
      // library prints backtraces.
      break;
    case panic::BacktraceStyle::Off:
      sys::stdio::stderr_write_all(
          "note: run with `VORX_BACKTRACE=1` environment variable to display a backtrace\n");
      break;
  }
}

void vorx_oom(alloc::Layout layout) { sys::backtrace::__vorx_end_short_backtrace(&oom_body, &layout); }

}  // namespace vorx::alloc

namespace __vorxc {

void __rdl_alloc_error_handler(vorx::usize size, vorx::usize) {
  // Without the operating-system layer there is no hook to run: a
  // non-unwinding panic reports the failure. The text lives in this frame,
  // which the panic never leaves.
  const vorx::alloc::FailureLine line(size, "");
  vorx::core::panicking::panic_nounwind(line.text());
}

}  // namespace __vorxc
