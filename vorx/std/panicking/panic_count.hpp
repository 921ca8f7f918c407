// Panic counts: how many panics are in progress, per thread and in the whole
// process, and the always-abort bit that makes every later panic abort.
//
// The panicking test costs one relaxed load while no thread in the process is
// panicking; only then is thread-local storage read.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/sync/atomic.hpp"

namespace vorx::panicking::panic_count {

// Bit 63 of GLOBAL_PANIC_COUNT: once set (in a forked child), every panic
// aborts. It is never cleared.
inline constexpr u64 ALWAYS_ABORT_FLAG = u64{1} << 63;

// Bits 0 to 62: panics in progress in all threads. Changed only by relaxed
// add, subtract and or; a hint for the fast test, not a synchronisation point.
extern VORX_API core::sync::Atomic<u64> GLOBAL_PANIC_COUNT;

// Why a new panic must abort instead of running the hook and unwinding.
enum class MustAbort : u8 {
  AlwaysAbort,
  PanicInHook,
};

// Counts a new panic on this thread. Reports always-abort when bit 63 was set,
// panic-inside-the-hook when this thread is running the hook; otherwise marks
// the thread as in the hook when `run_panic_hook` is set. The counts go up in
// every case.
VORX_API core::Option<MustAbort> increase(bool run_panic_hook);
// The hook of this thread's panic has returned.
VORX_API void finished_panic_hook();
// A panic of this thread was caught.
VORX_API void decrease();
// This thread's panics in progress.
VORX_API usize get_count();
// This thread's count is zero.
VORX_API bool is_zero_slow_path();
// Sets the always-abort bit (a forked child does this before anything else).
VORX_API void set_always_abort();

// No panic of this thread is in progress.
inline bool count_is_zero() {
  if ((GLOBAL_PANIC_COUNT.load(core::sync::MemoryOrder::relaxed) & ~ALWAYS_ABORT_FLAG) == 0)
    return true;
  return is_zero_slow_path();
}

}  // namespace vorx::panicking::panic_count

namespace vorx::thread {

// The calling thread is unwinding because of a panic.
inline bool panicking() { return !panicking::panic_count::count_is_zero(); }

}  // namespace vorx::thread
