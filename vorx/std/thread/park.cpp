#include "vorx/std/thread/park.hpp"

#include "vorx/panic_unwind/try.hpp"
#include "vorx/std/panicking/catch_unwind.hpp"
#include "vorx/std/sys/pal/unix/fatal.hpp"
#include "vorx/std/thread/current.hpp"

namespace vorx::thread {

namespace {

using core::time::Duration;

struct ParkRequest {
  const Thread* thread;
  const Duration* timeout;  // null: no timeout
};

// A waiter that unwinds out of its sleep leaves the parker in an unknown
// state for everybody who unparks it: nothing sensible can follow.
void irrecoverable(void*, void* exception) {
  (void)panicking::catch_unwind::cleanup(exception);
  sys::pal::unix::fatal_runtime_error("an irrecoverable error occurred while synchronizing threads");
}

void park_current(const Duration* timeout) {
  const Thread me = current();
  ParkRequest request{&me, timeout};
  __vorxc::__vorx_try(
      [](void* data) {
        auto& r = *static_cast<ParkRequest*>(data);
        if (r.timeout == nullptr) r.thread->park();
        else r.thread->park_timeout(*r.timeout);
      },
      &request, &irrecoverable);
}

}  // namespace

void park() { park_current(nullptr); }

void park_timeout(Duration timeout) { park_current(&timeout); }

void park_timeout_ms(u32 ms) { park_timeout(Duration(ms / 1000, (ms % 1000) * 1000000)); }

}  // namespace vorx::thread
