// Lock poisoning with real panics: a guard released while its thread
// unwinds marks a poisoning lock, and leaves a non-poisoning one as usable
// as before.
#include <gtest/gtest.h>

#include <thread>

#include "vorx/core/panicking/panicking.hpp"
#include "vorx/std/panic/catch_unwind.hpp"
#include "vorx/std/panic/hook.hpp"
#include "vorx/std/panicking/panic_count.hpp"
#include "vorx/std/sync/nonpoison/mutex.hpp"
#include "vorx/std/sync/nonpoison/rwlock.hpp"
#include "vorx/std/sync/poison/mutex.hpp"
#include "vorx/std/sync/poison/rwlock.hpp"

namespace {

using namespace vorx;

// The panics these tests expect start here, so the text compared in expect_panics tells them from
// a panic raised by a lock.
[[noreturn]] void fail_inside() {
  core::panicking::panic("failed inside the critical section", core::panicking::Location::caller());
}

// Panics run silently here; the payload text shows they were real ones.
class PoisonByUnwinding : public ::testing::Test {
 protected:
  void SetUp() override { panic::set_hook([](const panic::PanicHookInfo&) {}); }
  void TearDown() override {
    (void)panic::take_hook();
    EXPECT_FALSE(thread::panicking());
  }
  template <class F>
  static void expect_panics(F&& f) {
    auto r = panic::catch_unwind(std::forward<F>(f));
    // The closure's frame is unwound before this returns, so guards declared in it are already
    // released when a test looks at the lock.
    ASSERT_TRUE(r.is_err());
    EXPECT_EQ(std::string_view(panic::payload_as_str(r.error())), "failed inside the critical section");
  }
};

TEST_F(PoisonByUnwinding, MutexHeldWhenThePanicPassesIsPoisoned) {
  sync::poison::Mutex<int> m{0};
  expect_panics([&] {
    auto g = std::move(m.lock().value());
    *g = 5;
    fail_inside();
  });
  EXPECT_TRUE(m.is_poisoned());
  // An error result still holds the lock: the guard sits inside it, and into_inner() below hands
  // it out.
  auto again = m.lock();
  ASSERT_TRUE(again.is_err());
  // The half-finished update is there for whoever repairs it.
  EXPECT_EQ(*std::move(again.error()).into_inner(), 5);
}

TEST_F(PoisonByUnwinding, ClearedPoisonStaysCleared) {
  sync::poison::Mutex<int> m{0};
  expect_panics([&] {
    auto g = std::move(m.lock().value());
    fail_inside();
  });
  m.clear_poison();
  // The temporary guard is released at the end of this statement with no panic under way, so the
  // flag is still clear for the next check.
  EXPECT_TRUE(m.lock().is_ok());
  EXPECT_FALSE(m.is_poisoned());
}

TEST_F(PoisonByUnwinding, MutexReleasedBeforeThePanicIsNotPoisoned) {
  sync::poison::Mutex<int> m{0};
  expect_panics([&] {
    { *m.lock().value() = 1; }
    // The guard above was a temporary and is gone by now, so the unwinding meets no held lock.
    fail_inside();
  });
  EXPECT_FALSE(m.is_poisoned());
}

TEST_F(PoisonByUnwinding, GuardTakenAndReleasedDuringUnwindingDoesNotPoison) {
  sync::poison::Mutex<int> m{0};
  struct UsesTheLockOnTheWayOut {
    sync::poison::Mutex<int>& m;
    // The lock is taken with the panic already under way, so its release in that same panic does
    // not poison. Nothing may escape this destructor: an exception leaving it during unwinding
    // ends the process.
    ~UsesTheLockOnTheWayOut() { *m.lock().value() = 7; }
  };
  expect_panics([&] {
    UsesTheLockOnTheWayOut cleanup{m};
    fail_inside();
  });
  EXPECT_FALSE(m.is_poisoned());
  EXPECT_EQ(*m.lock().value(), 7);
}

TEST_F(PoisonByUnwinding, RwLockWriterPoisonsReaderDoesNot) {
  sync::poison::RwLock<int> l{0};
  expect_panics([&] {
    auto r = std::move(l.read().value());
    fail_inside();
  });
  EXPECT_FALSE(l.is_poisoned());
  // This reuses the lock the reader held; had the unwinding not released that read guard, write()
  // would block for good.
  expect_panics([&] {
    auto w = std::move(l.write().value());
    *w = 3;
    fail_inside();
  });
  EXPECT_TRUE(l.is_poisoned());
  EXPECT_TRUE(l.read().is_err());
  EXPECT_EQ(*std::move(l.write().error()).into_inner(), 3);
}

TEST_F(PoisonByUnwinding, PanicOnAnotherThreadPoisonsForEveryone) {
  sync::poison::Mutex<int> m{0};
  std::thread([&] {
    // The panic has to be caught on the thread that raised it, because an exception leaving a
    // std::thread function terminates the process.
    expect_panics([&] {
      auto g = std::move(m.lock().value());
      fail_inside();
    });
  }).join();
  EXPECT_TRUE(m.is_poisoned());
  // Poisoned rather than would-block: the other thread's guard marked the lock and also released
  // it.
  EXPECT_TRUE(m.try_lock().error().is_poisoned());
}

TEST_F(PoisonByUnwinding, NonPoisoningLocksAreReleasedAndStayUsable) {
  sync::nonpoison::Mutex<int> m{0};
  sync::nonpoison::RwLock<int> l{0};
  expect_panics([&] {
    // These locks have no poison to report, so the calls return the guards directly, without a
    // result to open.
    auto g = m.lock();
    auto w = l.write();
    *g = 1;
    *w = 2;
    fail_inside();
  });
  // The unwinding released both; the data is as the panic left it.
  EXPECT_EQ(*m.try_lock().value(), 1);
  // The try forms fail at once if a lock were still held, where a blocking call would hang the
  // test.
  EXPECT_EQ(*l.try_write().value(), 2);
}

}  // namespace
