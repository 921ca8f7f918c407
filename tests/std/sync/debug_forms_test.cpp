/*
 * Pins the text that locks, condition variables, cells and their errors give in debug and display
 * form. Each test brings its objects into a state, formats them and hands the strings to check()
 * as a table. The strings are made while the table is built, so the state at that moment is what
 * counts. A lock shows its data if it can be read without waiting and <locked> otherwise. Poison
 * is produced by raising the panic count around the drop of a guard, without a real panic.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "vorx/fmt.hpp"
#include "vorx/std/panicking/panic_count.hpp"
#include "vorx/std/sync/barrier.hpp"
#include "vorx/core/cell/lazy_cell.hpp"
#include "vorx/core/cell/once_cell.hpp"
#include "vorx/std/sync/nonpoison/condvar.hpp"
#include "vorx/std/sync/nonpoison/mutex.hpp"
#include "vorx/std/sync/nonpoison/rwlock.hpp"
#include "vorx/std/sync/lazy_lock.hpp"
#include "vorx/std/sync/once.hpp"
#include "vorx/std/sync/once_lock.hpp"
#include "vorx/std/sync/reentrant_lock.hpp"
#include "vorx/std/sync/sync.hpp"
#include "vorx/std/thread/id/thread_id.hpp"

namespace {
using namespace vorx;

// Copies by pointer and length, so the result stands on its own after the library string is gone.
template <class T>
std::string debug(const T& v) {
  String s = vorx::format<"{:?}">(v);
  return std::string(s.data(), s.size());
}
template <class T>
std::string display(const T& v) {
  String s = vorx::format<"{}">(v);
  return std::string(s.data(), s.size());
}

struct Case {
  int line;
  std::string got;
  // Only string literals go in here, so the bare pointer stays valid.
  const char* want;
};

void check(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // One side is a std::string, so the contents are compared and not the pointers.
    EXPECT_EQ(c.got, c.want);
  }
}

TEST(DebugForms, FixedForms) {
  sync::Condvar cv;
  sync::nonpoison::Condvar cv2;
  sync::Once once;
  sync::Barrier barrier(2);
  // States and results are constructed directly, which reaches both values of a flag without
  // staging them. The second ThreadId is 2^64 - 1, the largest 64-bit number, and must print
  // unsigned and in full.
  check({
      {__LINE__, debug(cv), "Condvar { .. }"},
      {__LINE__, debug(cv2), "Condvar { .. }"},
      {__LINE__, debug(sync::nonpoison::WouldBlock{}), "WouldBlock"},
      {__LINE__, display(sync::nonpoison::WouldBlock{}), "try_lock failed because the operation would block"},
      {__LINE__, debug(once), "Once { .. }"},
      {__LINE__, debug(sync::OnceState(false, 0)), "OnceState { poisoned: false }"},
      {__LINE__, debug(sync::OnceState(true, 0)), "OnceState { poisoned: true }"},
      {__LINE__, debug(barrier), "Barrier { .. }"},
      {__LINE__, debug(sync::BarrierWaitResult(true)), "BarrierWaitResult { is_leader: true }"},
      {__LINE__, debug(sync::WaitTimeoutResult(false)), "WaitTimeoutResult(false)"},
      {__LINE__, debug(thread::ThreadId::from_nonzero_unchecked(1)), "ThreadId(1)"},
      {__LINE__, debug(thread::ThreadId::from_nonzero_unchecked(18446744073709551615u)),
       "ThreadId(18446744073709551615)"},
  });
  String pretty = vorx::format<"{:#?}">(sync::OnceState(true, 0));
  // The pretty form puts the field on its own line, indented by four spaces and followed by a
  // comma.
  EXPECT_EQ(std::string(pretty.data(), pretty.size()), "OnceState {\n    poisoned: true,\n}");
}

TEST(DebugForms, LocksShowTheirDataUnlessHeld) {
  sync::Mutex<int> m{5};
  sync::nonpoison::Mutex<int> nm{6};
  sync::RwLock<int> rw{7};
  sync::nonpoison::RwLock<int> nrw{8};
  sync::ReentrantLock<int> re{9};
  check({
      {__LINE__, debug(m), "Mutex { data: 5, poisoned: false, .. }"},
      {__LINE__, debug(nm), "Mutex { data: 6, .. }"},
      {__LINE__, debug(rw), "RwLock { data: 7, poisoned: false, .. }"},
      {__LINE__, debug(nrw), "RwLock { data: 8, .. }"},
      {__LINE__, debug(re), "ReentrantLock { data: 9, .. }"},
  });
  // These guards stay alive to the end of the test, so the next table sees the locks held.
  auto g = std::move(m.lock().value());
  auto ng = nm.lock();
  auto w = std::move(rw.write().value());
  auto r = nrw.read();  // readers still let Debug read
  std::string reentrant_elsewhere;
  {
    auto held = re.lock();  // the owner itself can look in
    EXPECT_EQ(debug(re), "ReentrantLock { data: 9, .. }");
    // Joined while held is still alive, so the other thread meets a taken lock. Its text is kept
    // for the table below, where the lock is free again.
    std::thread([&] { reentrant_elsewhere = debug(re); }).join();
  }
  // The read-locked nrw still shows 8 because Debug can share it with r; the write-locked rw
  // cannot be shared. A guard prints just the value it protects.
  check({
      {__LINE__, debug(m), "Mutex { data: <locked>, poisoned: false, .. }"},
      {__LINE__, debug(nm), "Mutex { data: <locked>, .. }"},
      {__LINE__, debug(rw), "RwLock { data: <locked>, poisoned: false, .. }"},
      {__LINE__, debug(nrw), "RwLock { data: 8, .. }"},
      {__LINE__, reentrant_elsewhere, "ReentrantLock { data: <locked>, .. }"},
      {__LINE__, debug(g), "5"},
      {__LINE__, display(g), "5"},
      {__LINE__, debug(w), "7"},
      {__LINE__, display(r), "8"},
  });
}

TEST(DebugForms, PoisonErrors) {
  sync::Mutex<int> m{1};
  {
    // The guard is taken before the count goes up and dropped while it is up, which to the lock
    // looks like a panic in the middle of its use.
    auto g = std::move(m.lock().value());
    panicking::panic_count::increase(false);
    { auto dropped = std::move(g); }
    // Balances the increase; otherwise this thread would go on counting as panicking in the steps
    // that follow.
    panicking::panic_count::decrease();
  }
  // The error carries the guard, so the mutex stays locked for as long as locked keeps it. That is
  // why m prints <locked> as well as poisoned: true.
  auto locked = m.lock();
  ASSERT_TRUE(locked.is_err());
  check({
      {__LINE__, debug(locked.error()), "PoisonError { .. }"},
      {__LINE__, display(locked.error()), "poisoned lock: another thread panicked while holding it"},
      {__LINE__, debug(m), "Mutex { data: <locked>, poisoned: true, .. }"},
  });
  {
    // Being held comes before being poisoned: the answer is WouldBlock although the flag is set.
    auto busy = m.try_lock();
    ASSERT_TRUE(busy.is_err());
    check({
        {__LINE__, debug(busy.error()), "WouldBlock"},
        {__LINE__, display(busy.error()), "try_lock failed because the operation would block"},
    });
  }
  { auto release = std::move(locked.error()).into_inner(); }
  // With the guard released the lock is free, but the flag outlives it, so the same call now
  // reports the poison.
  auto poisoned = m.try_lock();
  ASSERT_TRUE(poisoned.is_err());
  check({
      {__LINE__, debug(poisoned.error()), "Poisoned(PoisonError { .. })"},
      {__LINE__, display(poisoned.error()), "poisoned lock: another thread panicked while holding it"},
  });
}

TEST(DebugForms, CellsShowTheirValueOnceThere) {
  sync::OnceLock<int> lock;
  cell::OnceCell<int> once_cell;
  sync::LazyLock<int> lazy([] { return 3; });
  cell::LazyCell<int> lazy_cell([] { return 4; });
  // Formatting must not run the initialisers: the two lazy cells stay <uninit> until force() is
  // called.
  check({
      {__LINE__, debug(lock), "OnceLock(<uninit>)"},
      {__LINE__, debug(once_cell), "OnceCell(<uninit>)"},
      {__LINE__, debug(lazy), "LazyLock(<uninit>)"},
      {__LINE__, debug(lazy_cell), "LazyCell(<uninit>)"},
  });
  lock.set(1);
  once_cell.set(2);
  lazy.force();
  lazy_cell.force();
  check({
      {__LINE__, debug(lock), "OnceLock(1)"},
      {__LINE__, debug(once_cell), "OnceCell(2)"},
      {__LINE__, debug(lazy), "LazyLock(3)"},
      {__LINE__, debug(lazy_cell), "LazyCell(4)"},
  });
}

TEST(DebugForms, UnwrapOfAPoisonedLockPanicsWithTheErrorsDebugForm) {
  sync::Mutex<int> m{1};
  {
    auto g = std::move(m.lock().value());
    panicking::panic_count::increase(false);
    { auto dropped = std::move(g); }
    panicking::panic_count::decrease();
  }
  // The statement runs in a child process, whose stderr is matched against the pattern. Brackets,
  // dots and braces are escaped because the pattern is a regular expression.
  EXPECT_DEATH((void)m.lock().unwrap(),
               "called `Result::unwrap\\(\\)` on an `Err` value: PoisonError \\{ \\.\\. \\}");
}

}  // namespace
