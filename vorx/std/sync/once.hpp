// Once: runs an initialiser exactly once, however many threads ask.
//
//   static vorx::sync::Once init;
//   init.call_once([] { setup(); });
//
// One 32-bit word, constant-initialised, no destructor. Once complete, a call
// costs one acquire load, inline; everything the initialiser wrote is then
// visible. Concurrent callers sleep until the running initialiser finishes.
// An initialiser that panics poisons the Once: later `call_once` calls panic
// with "Once instance has previously been poisoned", while `call_once_force`
// runs its initialiser again (told so through OnceState::is_poisoned()).
#pragma once

#include <source_location>
#include <type_traits>
#include <utility>

#include "vorx/core/fmt/builders.hpp"
#include "vorx/core/fmt/builtin.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/panicking/location.hpp"
#include "vorx/std/sys/sync/sync.hpp"

namespace vorx::sync {

// What a forced initialiser learns: `is_poisoned()` says an earlier run
// failed; `poison()` makes this run count as failed when it returns.
using OnceState = sys::sync::OnceState;

namespace once {

using core::panicking::CallSite;

namespace internal {
// Runs a callable of type F, given by address, with the state.
template <class F>
void run_with_state(void* f, OnceState& state) {
  (*static_cast<F*>(f))(state);
}
template <class F>
void run_without_state(void* f, OnceState&) {
  (*static_cast<F*>(f))();
}
}  // namespace internal

class Once {
 public:
  constexpr Once() noexcept = default;
  Once(const Once&) = delete;
  Once& operator=(const Once&) = delete;

  // Runs `f()` if no initialiser has completed yet; returns once one has
  // (this one or another thread's). Panics at the caller's location when the
  // Once is poisoned.
  //
  // The caller's position travels as a SourceLocation (one pointer), so the
  // completed case stays a single load; the slow path passes it on as a
  // CallSite, measured only if the Once turns out poisoned.
  template <class F>
  void call_once(F&& f, core::panicking::SourceLocation here = core::panicking::SourceLocation::current()) {
    if (inner_.is_completed()) [[likely]]
      return;
    using Fn = std::remove_reference_t<F>;
    inner_.call(false, {const_cast<void*>(static_cast<const void*>(&f)), &internal::run_without_state<Fn>},
                CallSite::caller(here));
  }

  // Runs `f(state)` if no initialiser has completed yet, even when an earlier
  // one panicked or failed.
  template <class F>
  void call_once_force(F&& f, core::panicking::SourceLocation here = core::panicking::SourceLocation::current()) {
    if (inner_.is_completed()) [[likely]]
      return;
    using Fn = std::remove_reference_t<F>;
    inner_.call(true, {const_cast<void*>(static_cast<const void*>(&f)), &internal::run_with_state<Fn>},
                CallSite::caller(here));
  }

  // An initialiser has completed.
  bool is_completed() const noexcept { return inner_.is_completed(); }

  // Blocks until an initialiser (of another thread) has completed. Panics when
  // the Once is poisoned.
  void wait(core::panicking::SourceLocation here = core::panicking::SourceLocation::current()) {
    if (!inner_.is_completed()) inner_.wait(false, CallSite::caller(here));
  }
  // Blocks until an initialiser has completed, ignoring poisoning.
  void wait_force(core::panicking::SourceLocation here = core::panicking::SourceLocation::current()) {
    if (!inner_.is_completed()) inner_.wait(true, CallSite::caller(here));
  }

  // "Once { .. }"
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const {
    return f.debug_struct("Once").finish_non_exhaustive();
  }

 private:
  friend struct sys::sync::TestAccess;

  sys::sync::Once inner_;
};

static_assert(sizeof(Once) == 4, "a Once is one 32-bit word");

}  // namespace once

using once::Once;

}  // namespace vorx::sync
