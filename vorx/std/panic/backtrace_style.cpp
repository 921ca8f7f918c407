/*
 * Keeps the process-wide backtrace style in one atomic byte, filled from the environment on first
 * need or by an explicit set. Relaxed order is enough because the byte publishes no other data.
 */
#include "vorx/std/panic/backtrace_style.hpp"

#include "vorx/core/sync/atomic.hpp"
#include "vorx/std/panic/backtrace_env.hpp"

namespace vorx::panic {

using core::sync::Atomic;
using core::sync::MemoryOrder;

namespace {

// 0: not decided yet; otherwise the style plus one.
constinit Atomic<u8> PANIC_BACKTRACE_STYLE{0};

// Stored 1, 2 and 3 give Short, Full and Off; 0 and anything above 3 give None.
Option<BacktraceStyle> from_stored(u8 stored) {
  if (stored >= 1 && stored <= 3) return Some(static_cast<BacktraceStyle>(stored - 1));
  return None;
}

}  // namespace

Option<BacktraceStyle> get_backtrace_style() {
  if (Option<BacktraceStyle> decided =
          from_stored(PANIC_BACKTRACE_STYLE.load(MemoryOrder::relaxed));
      decided.is_some())
    return decided;
  const BacktraceStyle style = panicking::backtrace_style_from_environment();
  u8 expected = 0;
  // Replaces only an undecided 0, so a style set since the load is kept; on failure `expected`
  // receives it.
  if (PANIC_BACKTRACE_STYLE.compare_exchange_strong(expected, static_cast<u8>(style) + 1,
                                                    MemoryOrder::relaxed))
    return Some(style);
  // Another thread decided first; its answer holds for everybody.
  return from_stored(expected);
}

void set_backtrace_style(BacktraceStyle style) {
  PANIC_BACKTRACE_STYLE.store(static_cast<u8>(style) + 1, MemoryOrder::relaxed);
}

}  // namespace vorx::panic
