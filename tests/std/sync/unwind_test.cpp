// The poisoning rules under a real panic: the payload unwinds through the
// guard's frame (running its destructor) up to catch_unwind.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/std/sync/test_access.hpp"
#include "vorx/alloc/boxed/any_box.hpp"
#include "vorx/std/panic/catch_unwind.hpp"
#include "vorx/core/cell/lazy_cell.hpp"
#include "vorx/std/sync/lazy_lock.hpp"
#include "vorx/std/sync/once.hpp"
#include "vorx/std/sync/once_lock.hpp"
#include "vorx/std/sync/sync.hpp"

namespace {
using namespace vorx;
using sync_test::Access;
using sync_test::eventually;

// Being noreturn lets the int-returning initialisers further down consist of this call alone, with
// no return statement.
[[noreturn]] void boom() { panic::resume_unwind(alloc::AnyBox::make(Str("boom"))); }

TEST(PanicUnwind, PanicInsideTheCriticalSectionPoisons) {
  sync::Mutex<int> m{0};
  sync::RwLock<int> rw{0};
  // The guard lives inside the closure, so its destructor runs while the panic is still unwinding;
  // that is when it marks the mutex poisoned.
  auto caught = panic::catch_unwind([&] {
    auto g = m.lock().unwrap();
    *g = 1;
    boom();
  });
  EXPECT_TRUE(caught.is_err());
  // Catching the panic ends the panicking state of this thread.
  EXPECT_FALSE(thread::panicking());
  EXPECT_TRUE(m.is_poisoned());
  EXPECT_EQ(Access::word(Access::inner(m)).load(), 0u);  // released on the way out
  // Locking a poisoned mutex gives an error that still carries the guard. The 1 written before the
  // panic is kept, and the temporary guard frees the lock at the end of the statement.
  EXPECT_EQ(*std::move(m.lock().error()).into_inner(), 1);

  EXPECT_TRUE(panic::catch_unwind([&] {
                // A read guard dropped by a panic leaves the lock unpoisoned; only the write guard
                // below poisons it.
                auto r = rw.read().unwrap();
                boom();
              }).is_err());
  EXPECT_FALSE(rw.is_poisoned());
  EXPECT_TRUE(panic::catch_unwind([&] {
                auto w = rw.write().unwrap();
                boom();
              }).is_err());
  EXPECT_TRUE(rw.is_poisoned());
  EXPECT_EQ(Access::state(Access::inner(rw)).load(), 0u);
}

TEST(PanicUnwind, GuardTakenDuringTheUnwindDoesNotPoison) {
  sync::Mutex<int> m{0};
  struct TakesLockWhileDropped {
    sync::Mutex<int>* m;
    // The guard is both taken and dropped while the thread is already panicking. Poisoning needs a
    // panic that starts during the guard's life, so the increment lands and the mutex stays clear.
    ~TakesLockWhileDropped() { *m->lock().unwrap() += 1; }
  };
  EXPECT_TRUE(panic::catch_unwind([&] {
                TakesLockWhileDropped d{&m};
                boom();
              }).is_err());
  EXPECT_FALSE(m.is_poisoned());
  EXPECT_EQ(*m.lock().unwrap(), 1);
}

TEST(PanicUnwind, NonpoisoningLocksStayUsable) {
  sync::nonpoison::Mutex<int> m{0};
  EXPECT_TRUE(panic::catch_unwind([&] {
                auto g = m.lock();
                boom();
              }).is_err());
  // Succeeds only if the unwind released the lock.
  EXPECT_TRUE(m.try_lock().is_ok());
}

TEST(PanicUnwind, PanickingInitialiserPoisonsTheOnceAndWakesWaiters) {
  sync::Once once;
  auto& word = Access::word(Access::inner(once));
  std::atomic<bool> go{false};
  std::atomic<bool> forced_saw_poison{false};
  std::thread runner([&] {
    EXPECT_TRUE(panic::catch_unwind([&] {
                  once.call_once([&] {
                    while (!go) std::this_thread::yield();
                    boom();
                  });
                }).is_err());
  });
  // Word 1 means the initialiser is running. The waiter starts only after this, so it cannot
  // become the runner itself.
  ASSERT_TRUE(eventually([&] { return word.load() == 1; }));
  std::thread waiter([&] { once.call_once_force([&](sync::OnceState& s) { forced_saw_poison = s.is_poisoned(); }); });
  // Word 5 is running with a waiter queued. Holding back go until then makes the panic happen with
  // a thread to wake.
  ASSERT_TRUE(eventually([&] { return word.load() == 5; }));
  go = true;
  runner.join();
  waiter.join();
  // The woken waiter finds the once poisoned, runs its own closure in spite of that and completes
  // it.
  EXPECT_TRUE(forced_saw_poison);
  EXPECT_TRUE(once.is_completed());
}

TEST(PanicUnwind, CallOnceOnAPoisonedOncePanicsAndCanBeCaught) {
  sync::Once once;
  EXPECT_TRUE(panic::catch_unwind([&] { once.call_once([] { boom(); }); }).is_err());
  // The death test runs the call in a child process, so the uncaught panic ends only the child and
  // its message is matched there.
  EXPECT_DEATH(once.call_once([] {}), "Once instance has previously been poisoned");
}

TEST(PanicUnwind, CellsAfterAPanickingInitialiser) {
  sync::OnceLock<int> lock;
  EXPECT_TRUE(panic::catch_unwind([&] { lock.get_or_init([]() -> int { boom(); }); }).is_err());
  EXPECT_TRUE(lock.get().is_none());
  // A panicking initialiser leaves the OnceLock empty but open to another try, unlike the LazyLock
  // and LazyCell below, which refuse every later force.
  EXPECT_EQ(lock.get_or_init([] { return 2; }), 2);

  sync::LazyLock<int> lazy([]() -> int { boom(); });
  EXPECT_TRUE(panic::catch_unwind([&] { lazy.force(); }).is_err());
  EXPECT_DEATH(lazy.force(), "LazyLock instance has previously been poisoned");

  cell::LazyCell<int> lazy_cell([]() -> int { boom(); });
  EXPECT_TRUE(panic::catch_unwind([&] { lazy_cell.force(); }).is_err());
  EXPECT_DEATH(lazy_cell.force(), "LazyCell instance has previously been poisoned");
}

}  // namespace
