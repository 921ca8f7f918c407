#include "vorx/std/thread/sleep.hpp"

#include "vorx/core/panicking/panicking.hpp"
#include "vorx/std/sys/thread/sleep.hpp"

namespace vorx::thread {

using core::time::Duration;

void sleep(Duration duration) {
  u64 secs = duration.as_secs();
  u32 nsecs = duration.subsec_nanos();
  while (secs > 0 || nsecs > 0) {
    const u64 now = secs < sys::thread::MAX_SLEEP_SECS ? secs : sys::thread::MAX_SLEEP_SECS;
    const sys::time::Timespec request(static_cast<i64>(now), nsecs);
    // What is left if the call is interrupted.
    sys::time::Timespec remain = request;
    secs -= now;
    const core::io::Result<void> r = sys::thread::sleep_once(request, remain);
    if (r.is_ok()) {
      nsecs = 0;
    } else if (r.error().is_interrupted()) {
      secs += static_cast<u64>(remain.tv_sec());
      nsecs = remain.tv_nsec();
    } else {
      core::panicking::panic("assertion failed: ret == 0 || ret == EINTR", core::panicking::Location::caller());
    }
  }
}

void sleep_ms(u32 ms) { sleep(Duration(ms / 1000, (ms % 1000) * 1000000)); }

void sleep_until(time::Instant deadline) {
  const sys::time::Timespec& at = deadline.as_timespec();
  if (at.tv_sec() < 0) return;
  for (;;) {
    const core::io::Result<void> r = sys::thread::sleep_until_once(at);
    if (r.is_ok()) return;
    if (!r.error().is_interrupted())
      core::panicking::panic(
          "timespec is in range,\n                         clockid is valid and kernel should support it",
          core::panicking::Location::caller());
  }
}

void yield_now() { sys::thread::yield_now(); }

}  // namespace vorx::thread
