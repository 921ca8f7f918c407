// Panic hooks for C++ callers: replace the report a panic writes.
//
//   vorx::panic::set_hook([](const vorx::panic::PanicHookInfo& info) {
//     log_panic(info.location(), info.payload_as_str());
//   });
//   ...
//   vorx::panic::BoxedHook previous = vorx::panic::take_hook();  // default again
//   previous(info);                                               // callable
//
// The hook runs on the panicking thread, before unwinding starts; several
// threads may run it at once, so it must be safe to call concurrently. A
// panic inside the hook aborts the process. Neither function may be called
// by a thread that is panicking (it panics with "cannot modify the panic
// hook from a panicking thread").
#pragma once

#include <utility>

#include "vorx/std/panic/panic_hook_info.hpp"
#include "vorx/std/panic/hook_registry.hpp"

namespace vorx::panic {

using panicking::BoxedHook;

// Installs `hook` (any callable taking a const PanicHookInfo&) for every
// later panic; the previous hook is released.
template <class F>
void set_hook(F&& hook) {
  if constexpr (std::is_same_v<std::decay_t<F>, BoxedHook>) {
    panicking::set_hook(std::forward<F>(hook));
  } else {
    panicking::set_hook(BoxedHook::make(std::forward<F>(hook)));
  }
}

// Restores the default hook and returns the one that was installed, or the
// default hook itself when none was.
inline BoxedHook take_hook() { return panicking::take_hook(); }

}  // namespace vorx::panic
