#include "vorx/std/alloc/alloc_error_hook.hpp"

#include "vorx/core/fmt/decimal.hpp"
#include "vorx/core/panicking/panicking.hpp"
#include "vorx/std/process/abort.hpp"
#include "vorx/std/sys/stdio/stderr_raw.hpp"

namespace vorx::alloc {

std::atomic<AllocErrorHook> HOOK{nullptr};

namespace {

// Set by the first run of the default hook and never cleared.
std::atomic<bool> g_report_started{false};

constexpr Str kFailedPrefix = "memory allocation of ";
constexpr Str kFailedSuffix = " bytes failed";

// "memory allocation of {size} bytes failed" followed by `tail`, assembled on
// the stack.
struct FailureLine {
  char bytes[128];
  usize size = 0;

  FailureLine(usize requested, Str tail) {
    char digits[core::fmt::kMaxU64Digits];
    for (Str piece : {kFailedPrefix, core::fmt::decimal_digits(requested, digits + sizeof digits),
                      kFailedSuffix, tail}) {
      __builtin_memcpy(bytes + size, piece.data(), piece.size());
      size += piece.size();
    }
  }
  Str text() const { return Str(bytes, size); }
};

}  // namespace

void set_alloc_error_hook(AllocErrorHook hook) { HOOK.store(hook, std::memory_order_release); }

void default_alloc_error_hook(alloc::Layout layout) {
  if (g_report_started.exchange(true, std::memory_order_relaxed)) {
    sys::stdio::stderr_write_all(
        FailureLine(layout.size, "\nskipping backtrace printing to avoid potential recursion\n").text());
    return;
  }
  sys::stdio::stderr_write_all(FailureLine(layout.size, "\n").text());
  // The backtrace of the failing allocation follows here once backtraces
  // exist; until then the report ends with its first line.
}

void vorx_oom(alloc::Layout layout) {
  AllocErrorHook hook = HOOK.load(std::memory_order_acquire);
  if (hook == nullptr) default_alloc_error_hook(layout);
  else hook(layout);
  process::abort();
}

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
