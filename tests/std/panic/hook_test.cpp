// The hook registry's locking: hooks run under the read lock, set_hook waits
// for them, and an old hook is released only after the lock is.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "vorx/core/panicking/panicking.hpp"
#include "vorx/std/panic/catch_unwind.hpp"
#include "vorx/std/panic/hook.hpp"

namespace {

using namespace vorx;
using namespace std::chrono_literals;

// Prints nothing only because its callers install a silent hook first. They also wrap it in
// catch_unwind, so the panic does not leave the thread function.
[[noreturn]] void quiet_panic() { core::panicking::panic("hooked", core::panicking::Location::caller()); }

// Records whether the registry was free when the hook object was released.
struct ReleaseProbe {
  // Static, because the counting is done by a destructor and the totals must outlive the probe.
  static inline std::atomic<int> released_unlocked{0};
  static inline std::atomic<int> released_locked{0};
  bool armed = true;
  ReleaseProbe() = default;
  // The source is disarmed, so however often the probe is moved on its way into the registry, just
  // one armed object is left to count its release.
  ReleaseProbe(ReleaseProbe&& other) noexcept { other.armed = false; }
  ~ReleaseProbe() {
    if (!armed) return;
    // A try_read fails while set_hook still holds the write lock. A blocking read from this same
    // thread could not report that; it would wait on itself.
    if (panicking::HOOK.try_read().is_ok()) ++released_unlocked;
    else ++released_locked;
  }
  void operator()(const panic::PanicHookInfo&) const {}
};

TEST(PanicHook, ReplacedHookIsReleasedAfterTheLock) {
  panic::set_hook(ReleaseProbe());
  panic::set_hook([](const panic::PanicHookInfo&) {});
  EXPECT_EQ(ReleaseProbe::released_unlocked.load(), 1);
  EXPECT_EQ(ReleaseProbe::released_locked.load(), 0);
  (void)panic::take_hook();
}

TEST(PanicHook, SetHookWaitsForARunningHook) {
  static std::atomic<bool> hook_entered{false};
  static std::atomic<bool> hook_may_return{false};
  panic::set_hook([](const panic::PanicHookInfo&) {
    hook_entered = true;
    while (!hook_may_return) std::this_thread::sleep_for(1ms);
  });
  std::thread panicking_thread([] { (void)panic::catch_unwind([] { quiet_panic(); }); });
  while (!hook_entered) std::this_thread::sleep_for(1ms);

  std::atomic<bool> replaced{false};
  std::thread replacer([&] {
    panic::set_hook([](const panic::PanicHookInfo&) {});
    replaced = true;
  });
  std::this_thread::sleep_for(50ms);
  // A non-fatal check on purpose: leaving the test here would destroy two threads that are still
  // joinable, which terminates the process.
  EXPECT_FALSE(replaced.load()) << "set_hook returned while a hook was running";
  // Must come before the joins, since the hook spins until it is set and the replacer waits for
  // the hook.
  hook_may_return = true;
  panicking_thread.join();
  replacer.join();
  EXPECT_TRUE(replaced.load());
  (void)panic::take_hook();
}

TEST(PanicHook, HooksOfDifferentThreadsRunAtTheSameTime) {
  static std::atomic<int> inside{0};
  static std::atomic<int> most_inside{0};
  panic::set_hook([](const panic::PanicHookInfo&) {
    const int now = ++inside;
    // Raises the maximum to now. A failed exchange reloads seen, so the loop ends once the value
    // is stored or another thread has stored one at least as large.
    for (int seen = most_inside; now > seen && !most_inside.compare_exchange_weak(seen, now);) {
    }
    // Both threads are in here at once unless the lock serialised them.
    for (int i = 0; i < 2000 && most_inside < 2; ++i) std::this_thread::sleep_for(1ms);
    // The wait above is bounded at 2000 sleeps of 1 ms, so hooks that run one after the other make
    // the test fail with a maximum of 1 instead of hanging.
    --inside;
  });
  std::thread a([] { (void)panic::catch_unwind([] { quiet_panic(); }); });
  std::thread b([] { (void)panic::catch_unwind([] { quiet_panic(); }); });
  a.join();
  b.join();
  EXPECT_EQ(most_inside.load(), 2);
  (void)panic::take_hook();
}

}  // namespace
