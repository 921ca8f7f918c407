/*
 * Tracks panics in a process-wide atomic and a thread-local state: increase opens a panic,
 * finished_panic_hook ends its hook phase, and decrease closes it once caught.
 */
#include "vorx/std/panicking/panic_count.hpp"

namespace vorx::panicking::panic_count {

using core::sync::Atomic;
using core::sync::MemoryOrder;

Atomic<u64> GLOBAL_PANIC_COUNT{0};

namespace {
// Plain thread-local data without a destructor, touched only by its thread.
struct ThreadPanicState {
  usize count;
  bool in_hook;
};
thread_local ThreadPanicState THREAD_PANIC_STATE{0, false};
}  // namespace

core::Option<MustAbort> increase(bool run_panic_hook) {
  const u64 before = GLOBAL_PANIC_COUNT.fetch_add(1, MemoryOrder::relaxed);
  // Both early returns come after the global add but before the thread's count changes: a panic
  // inside the first panic's hook yields PanicInHook with count still 1.
  if ((before & ALWAYS_ABORT_FLAG) != 0) return core::Some(MustAbort::AlwaysAbort);
  ThreadPanicState& state = THREAD_PANIC_STATE;
  if (state.in_hook) return core::Some(MustAbort::PanicInHook);
  state.in_hook = run_panic_hook;
  state.count += 1;
  return core::None;
}

void finished_panic_hook() { THREAD_PANIC_STATE.in_hook = false; }

void decrease() {
  GLOBAL_PANIC_COUNT.fetch_sub(1, MemoryOrder::relaxed);
  ThreadPanicState& state = THREAD_PANIC_STATE;
  state.count -= 1;
  state.in_hook = false;
}

usize get_count() { return THREAD_PANIC_STATE.count; }

bool is_zero_slow_path() { return THREAD_PANIC_STATE.count == 0; }

// The or leaves bits 0 to 62 alone, so panics already counted stay counted.
void set_always_abort() { GLOBAL_PANIC_COUNT.fetch_or(ALWAYS_ABORT_FLAG, MemoryOrder::relaxed); }

}  // namespace vorx::panicking::panic_count
