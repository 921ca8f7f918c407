#include "vorx/std/sys/thread_local/guard.hpp"

#include "vorx/core/panicking/panicking.hpp"
#include "vorx/core/sync/atomic.hpp"
#include "vorx/panic_unwind/try.hpp"
#include "vorx/std/sys/pal/unix/fatal.hpp"
#include "vorx/std/sys/thread_local/destructors.hpp"

namespace vorx::sys::thread_local_::guard {

using core::sync::Atomic;
using core::sync::MemoryOrder;

namespace {

constinit Atomic<ReleaseCurrent> RELEASE_CURRENT{nullptr};

// Catching landing pads: nothing may unwind into the C library. The process
// ends in both, so the caught panic is not taken apart first.
void cannot_unwind(void*, void*) { core::panicking::panic_cannot_unwind(); }
void cleanup_bug(void*, void*) { pal::unix::fatal_runtime_error("initialization or cleanup bug"); }

}  // namespace

constinit key::LazyKey KEY{&run};

void enable() noexcept { key::set(KEY.force(), reinterpret_cast<void*>(1)); }

void set_release_current(ReleaseCurrent release) noexcept {
  if (RELEASE_CURRENT.load(MemoryOrder::relaxed) != release)
    RELEASE_CURRENT.store(release, MemoryOrder::release);
}

void run(void*) noexcept {
  __vorxc::__vorx_try([](void*) { destructors::list::run(); }, nullptr, &cannot_unwind);
  if (ReleaseCurrent release = RELEASE_CURRENT.load(MemoryOrder::acquire))
    __vorxc::__vorx_try([](void* f) { reinterpret_cast<ReleaseCurrent>(f)(); }, reinterpret_cast<void*>(release),
                        &cleanup_bug);
}

}  // namespace vorx::sys::thread_local_::guard
