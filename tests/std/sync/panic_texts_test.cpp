// The panics of the synchronisation types, caught: exact messages, the
// location they report, and the state each one leaves behind.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "tests/std/sync/test_access.hpp"
#include "vorx/std/panic/catch_unwind.hpp"
#include "vorx/std/panic/hook.hpp"
#include "vorx/core/cell/lazy_cell.hpp"
#include "vorx/core/cell/once_cell.hpp"
#include "vorx/std/sync/lazy_lock.hpp"
#include "vorx/std/sync/once.hpp"
#include "vorx/std/sync/reentrant_lock.hpp"
#include "vorx/std/sys/sync/futex_rwlock.hpp"
#include "vorx/std/thread/id/counter.hpp"
#include "vorx/std/thread/id/thread_id.hpp"

namespace {
using namespace vorx;
using sync_test::Access;

// Records the location of the last panic; prints nothing.
struct Seen {
  std::string file;
  u32 line = 0;
};
// Overwritten by each panic, so a test must check it before causing the next one.
Seen last;

class PanicTexts : public ::testing::Test {
 protected:
  // The hook is global to the process, not to the fixture, which is why TearDown() takes it out
  // again.
  void SetUp() override {
    panic::set_hook([](const panic::PanicHookInfo& info) {
      // The text is copied into an owned string because the test reads it after the hook has
      // returned.
      last.file = std::string(info.location().file.data(), info.location().file.size());
      last.line = info.location().line;
    });
  }
  void TearDown() override {
    (void)panic::take_hook();
    // Each caught panic must have brought the panic count back down; a leftover would make later
    // tests run as if panicking.
    EXPECT_FALSE(thread::panicking());
  }
  // Runs `f`, which must panic with `message`.
  template <class F>
  static void expect_panic(F&& f, std::string_view message) {
    auto r = panic::catch_unwind(std::forward<F>(f));
    ASSERT_TRUE(r.is_err());
    EXPECT_EQ(std::string_view(panic::payload_as_str(r.error())), message);
  }
};

TEST_F(PanicTexts, PoisonedOnceReportsTheCallersLocation) {
  sync::Once once;
  once.call_once_force([](sync::OnceState& s) { s.poison(); });
  u32 line = 0;
  // The comma stores the line number before the call, and both must stay on one source line: the
  // location reported is that of the caller, so splitting the expression would make the two
  // numbers differ.
  expect_panic([&] { line = __LINE__, once.call_once([] {}); }, "Once instance has previously been poisoned");
  EXPECT_EQ(last.line, line);
  EXPECT_NE(last.file.find("panic_texts_test.cpp"), std::string::npos);
  expect_panic([&] { line = __LINE__, once.wait(); }, "Once instance has previously been poisoned");
  EXPECT_EQ(last.line, line);
  // The panics changed nothing: still poisoned, and a forced run completes it.
  EXPECT_EQ(Access::word(Access::inner(once)).load(), 2u);
  once.call_once_force([](sync::OnceState&) {});
  EXPECT_TRUE(once.is_completed());
}

TEST_F(PanicTexts, ReentrantOverflowLeavesTheLockAsItWas) {
  sync::ReentrantLock<int> l{0};
  auto g = l.lock();
  // The count is forced to 4294967295 while one guard is alive, so the next nested lock has no
  // room to add 1.
  Access::lock_count(l) = std::numeric_limits<u32>::max();
  u32 line = 0;
  expect_panic([&] { line = __LINE__, (void)l.lock(); }, "lock count overflow in reentrant mutex");
  EXPECT_EQ(last.line, line);
  EXPECT_EQ(Access::lock_count(l), std::numeric_limits<u32>::max());
  // A failed lock() must not release or hand over what `g` still owns.
  EXPECT_EQ(Access::owner(l).load(), thread::current_id().as_u64());
  // Restores the true depth of one guard. Without it, releasing `g` would take the count to
  // 4294967294 and leave the lock held.
  Access::lock_count(l) = 1;
}

TEST_F(PanicTexts, TooManyReadersLeavesTheCountAlone) {
  sys::sync::rwlock::futex::RwLock l;
  // This is the highest reader count; one more would equal 0x3FFFFFFF, the value that marks a
  // writer.
  Access::state(l).store(0x3FFFFFFE);
  expect_panic([&] { l.read(); }, "too many active read locks on RwLock");
  EXPECT_EQ(Access::state(l).load(), 0x3FFFFFFEu);
}

TEST_F(PanicTexts, ExhaustedThreadIdsHandOutNothing) {
  // The counter serves the whole process, so it is put back at the end; otherwise no later thread
  // could get an id.
  const u64 saved = thread::id::COUNTER.load();
  thread::id::COUNTER.store(std::numeric_limits<u64>::max());
  expect_panic([] { (void)thread::ThreadId::new_id(); },
               "failed to generate unique thread ID: bitspace exhausted");
  EXPECT_EQ(thread::id::COUNTER.load(), std::numeric_limits<u64>::max());
  thread::id::COUNTER.store(saved);
}

TEST_F(PanicTexts, ReentrantInitDropsTheNewValueAndKeepsTheInnerOne) {
  struct Counted {
    int value;
    int* drops;
    Counted(int v, int* d) : value(v), drops(d) {}
    // Moving hands the pointer over and clears the source, so `drops` counts values destroyed and
    // not the empty shells that moves leave behind.
    Counted(Counted&& o) noexcept : value(o.value), drops(std::exchange(o.drops, nullptr)) {}
    ~Counted() {
      if (drops) ++*drops;
    }
  };
  // Declared before the cell, since the cell's own value still writes through this pointer when it
  // is destroyed.
  int drops = 0;
  cell::OnceCell<Counted> c;
  expect_panic(
      [&] {
        // The inner set() succeeds because the slot is still empty. When the outer initialiser
        // returns 2, the slot is taken, and that is the panic.
        c.get_or_init([&] {
          (void)c.set(Counted(1, &drops));
          return Counted(2, &drops);
        });
      },
      "reentrant init");
  EXPECT_EQ(drops, 1);  // the outer value, dropped before the panic
  ASSERT_TRUE(c.get().is_some());
  EXPECT_EQ(c.get()->value, 1);
}

TEST_F(PanicTexts, PoisonedLazyValuesPanicOnEveryUse) {
  sync::LazyLock<int> lazy([]() -> int { core::panicking::panic("first", core::panicking::Location::caller()); });
  expect_panic([&] { lazy.force(); }, "first");
  // The first use reports the callable's own message and later ones the poison. Two rounds show
  // that panicking on poison does not clear it.
  for (int i = 0; i < 2; ++i) expect_panic([&] { lazy.force(); }, "LazyLock instance has previously been poisoned");

  cell::LazyCell<int> lazy_cell([]() -> int { core::panicking::panic("first", core::panicking::Location::caller()); });
  expect_panic([&] { lazy_cell.force(); }, "first");
  for (int i = 0; i < 2; ++i) expect_panic([&] { lazy_cell.force(); }, "LazyCell instance has previously been poisoned");
}

}  // namespace
