// The guard ranges of the threads, searchable from the signal handler.
//
// The map is an array sorted by thread token (the address of the thread's
// errno), replaced as a whole on every change. Writers are serialised by a
// mutex and then take the spin word; the signal handler takes only the spin
// word, with a bounded number of attempts, and never allocates.
#pragma once

#include "vorx/core/base/types.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/str/str.hpp"
#include "vorx/core/sync/atomic.hpp"

namespace vorx::sys::pal::unix::stack_overflow::thread_info {

struct GuardRange {
  usize start;
  usize end;  // exclusive

  // The initial thread's range, worked out by the handler when a fault asks
  // for it (see main_stack.hpp); it covers nothing until then.
  static constexpr GuardRange deferred() noexcept { return {~usize{0}, 0}; }
  constexpr bool is_deferred() const noexcept { return start == ~usize{0} && end == 0; }
};

// 0 when free, otherwise the token of the thread holding it.
extern core::sync::Atomic<usize> THREAD_INFO_SPIN;

// The calling thread's token.
usize current_token() noexcept;

// Registers (or replaces) the calling thread's entry: its name (copied:
// the handler never follows a thread handle), its guard range and its OS
// thread number.
void set_current_info(GuardRange guard, Option<Str> name);

// Registers the initial thread at start-up, named "main", with the deferred
// range: in a record of its own rather than the map, since it is made once
// and never removed, so that start-up allocates nothing.
void set_initial_thread_info();

// Removes the calling thread's entry, if any.
void remove_current_info();

// Releases THREAD_INFO_SPIN when it goes.
struct UnlockOnDrop {
  ~UnlockOnDrop() { THREAD_INFO_SPIN.store(0, core::sync::MemoryOrder::release); }
};

// For the signal handler, with THREAD_INFO_SPIN held: whether `addr` is in
// the guard range of the thread `token`; if so its name (empty Str and
// `has_name` false when it has none) and number. A deferred range is asked
// of `resolve` (none: it covers nothing).
struct Hit {
  bool found;
  bool has_name;
  Str name;
  u64 tid;
};
Hit lookup_locked(usize token, usize addr, GuardRange (*resolve)() noexcept = nullptr) noexcept;

}  // namespace vorx::sys::pal::unix::stack_overflow::thread_info
