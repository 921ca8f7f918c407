#include "vorx/std/sys/thread_local/guard.hpp"

#include "vorx/core/panicking/panicking.hpp"
#include "vorx/panic_unwind/try.hpp"
#include "vorx/std/panicking/catch_unwind.hpp"
#include "vorx/std/rt/fatal.hpp"
#include "vorx/std/sys/thread_local/destructors.hpp"
#include "vorx/std/thread/current/current.hpp"

namespace vorx::sys::thread_local_::guard {

namespace {

// Catching landing pads: nothing may unwind into the C library.
void cannot_unwind(void*, void* exception) {
  (void)vorx::panicking::catch_unwind::cleanup(exception);
  core::panicking::panic_cannot_unwind();
}
void cleanup_bug(void*, void* exception) {
  (void)vorx::panicking::catch_unwind::cleanup(exception);
  rt::runtime_fatal("initialization or cleanup bug");
}

}  // namespace

constinit key::LazyKey KEY{&run};

void enable() noexcept { key::set(KEY.force(), reinterpret_cast<void*>(1)); }

void run(void*) noexcept {
  __vorxc::__vorx_try([](void*) { destructors::list::run(); }, nullptr, &cannot_unwind);
  __vorxc::__vorx_try([](void*) { thread::current_slot::drop_current(); }, nullptr, &cleanup_bug);
}

}  // namespace vorx::sys::thread_local_::guard
