// Spawning and joining: results, panics, names, stack sizes, and what a
// failed spawn leaves behind.
#include <gtest/gtest.h>

#include <errno.h>
#include <limits.h>
#include <pthread.h>

#include <atomic>
#include <string>

#include "tests/std/sync/test_access.hpp"
#include "tests/std/thread/support.hpp"
#include "vorx/std/panic/raise.hpp"
#include "vorx/alloc/fmt/format.hpp"
#include "vorx/std/io/error.hpp"
#include "vorx/std/sys/pal/unix/syscall_fault.hpp"
#include "vorx/std/thread/current.hpp"
#include "vorx/std/thread/park.hpp"
#include "vorx/std/thread/spawn/spawn.hpp"

namespace {
using namespace vorx;
using sync_test::eventually;
using sys::pal::unix::fault::ScopedFault;
using thread::Thread;
using thread_test::panic_message;

// The fixture silences panic reports for each test, and its TearDown checks that the test's own
// thread is not left panicking.
class Spawn : public thread_test::QuietPanics {};

// A callable that counts its live copies and records whether it ran.
struct Tracked {
  // Both atomics are borrowed and must outlive every copy, including one handed to a thread.
  std::atomic<int>* live;
  std::atomic<bool>* ran;
  Tracked(std::atomic<int>* l, std::atomic<bool>* r) : live(l), ran(r) { ++*live; }
  Tracked(const Tracked& o) : live(o.live), ran(o.ran) { ++*live; }
  // A moved-from object still reaches the destructor, so a move counts up as well. With each
  // constructor paired to one decrement, zero means that no copy, moved-from or not, is left.
  Tracked(Tracked&& o) noexcept : live(o.live), ran(o.ran) { ++*live; }
  ~Tracked() { --*live; }
  void operator()() const { *ran = true; }
};

TEST_F(Spawn, JoinGivesTheResult) {
  EXPECT_EQ(thread::spawn([] { return 6 * 7; }).join().unwrap(), 42);
  std::string text = "moved in";
  // The lambda is mutable so that it can move its captured string out as the result.
  auto h = thread::spawn([s = std::move(text)]() mutable { return std::move(s); });
  EXPECT_EQ(h.join().unwrap(), "moved in");
  int side = 0;
  // Capturing a plain int by reference works because join() ends the thread before `side` is read.
  EXPECT_TRUE(thread::spawn([&] { side = 5; }).join().is_ok());
  EXPECT_EQ(side, 5);
}

TEST_F(Spawn, TheThreadsHandleIsItsCurrentThread) {
  Option<Thread> inside;
  auto h = thread::Builder().name("worker").spawn([&] { inside = Some(thread::current()); }).unwrap();
  const Thread t = h.thread();
  // Stop here on failure: `inside` stays empty if the callable did not run, and the lines below
  // dereference it. The join also comes before the OS id and the count are read.
  ASSERT_TRUE(h.join().is_ok());
  EXPECT_TRUE(inside->same_as(t));
  EXPECT_EQ(t.name(), Some(Str("worker")));
  EXPECT_NE(t.id(), thread::current().id());
  EXPECT_TRUE(t.os_id().is_some());
  EXPECT_NE(t.os_id(), thread::current().os_id());
  // The thread's slot gave its count back when the thread ended.
  EXPECT_EQ(t.strong_count(), 3u);  // `t`, `inside` and the one in `h`
}

TEST_F(Spawn, APanicEndsOnlyItsThreadAndComesBackFromJoin) {
  // The return type is spelled out because the body has no return statement from which int could
  // be deduced.
  auto r = thread::spawn([]() -> int { vorx::panic::raise<"worker failed: {}">(3); }).join();
  ASSERT_TRUE(r.is_err());
  EXPECT_EQ(std::string_view(panic::payload_as_str(r.error())), "worker failed: 3");
  // A second spawn still works, so the panic stayed with the thread that raised it.
  EXPECT_EQ(thread::spawn([] { return 1; }).join().unwrap(), 1);
}

// A result whose move constructor panics at its `fail_at`th move.
struct BadMove {
  int fail_at;
  // Length of the move chain that led to this object: each move stores its source's count plus
  // one.
  int moves = 0;
  explicit BadMove(int at) : fail_at(at) {}
  // The count is set before the check. With `fail_at` 3, the third object in the chain has `moves`
  // 3 and raises "move 3 failed".
  BadMove(BadMove&& o) noexcept(false) : fail_at(o.fail_at), moves(o.moves + 1) {
    if (moves == fail_at) vorx::panic::raise<"move {} failed">(moves);
  }
};

TEST_F(Spawn, AResultWhoseMovePanicsComesBackAsThatPanic) {
  // Every move on the way from the callable to the joiner's side.
  for (int at = 1; at <= 4; ++at) {
    SCOPED_TRACE(at);
    // The returned temporary is built in place, so move 1 is already one made by the spawning
    // code. At least four moves must happen before the result is handed out; with fewer, `at` = 4
    // would give an ok result and fail the assertion.
    auto r = thread::spawn([at] { return BadMove(at); }).join();
    ASSERT_TRUE(r.is_err());
    EXPECT_EQ(std::string(std::string_view(panic::payload_as_str(r.error()))), "move " + std::to_string(at) + " failed");
  }
}

TEST_F(Spawn, IsFinishedOnceTheCallableReturned) {
  std::atomic<bool> release{false};
  auto h = thread::spawn([&] {
    while (!release.load()) thread::park();
  });
  // This does not depend on timing: the callable cannot return while `release` is false.
  EXPECT_FALSE(h.is_finished());
  // The flag is set before the wake-up. In the other order the thread could wake, still read false
  // and park again with nobody left to unpark it.
  release = true;
  h.thread().unpark();
  // Polled, because nothing here waits for the moment at which the callable returns.
  EXPECT_TRUE(eventually([&] { return h.is_finished(); }));
  EXPECT_TRUE(h.join().is_ok());
}

TEST_F(Spawn, DroppedHandleDetachesAndTheThreadRunsOn) {
  // Static because no join bounds the thread's life; it could otherwise write to a local that is
  // already gone.
  static std::atomic<bool> done{false};
  { (void)thread::spawn([] { done = true; }); }
  EXPECT_TRUE(eventually([] { return done.load(); }));
}

TEST_F(Spawn, JoiningTwicePanics) {
  auto h = thread::spawn([] {});
  EXPECT_TRUE(h.join().is_ok());
  // The handle object is still usable after the first join, so the second call ends in a defined
  // panic.
  EXPECT_EQ(panic_message([&] { (void)h.join(); }), "called `JoinHandle::join()` twice");
}

TEST_F(Spawn, AFailedJoinPanicsWithTheOsError) {
  auto h = thread::spawn([] {});
  // Taken before the failing join, because the thread still has to be joined by its raw id at the
  // end.
  const pthread_t id = h.as_pthread_t();
  {
    // The last argument is how many calls fail, so the real pthread_join is not reached here and
    // the thread stays joinable.
    ScopedFault f("pthread_join", ESRCH, 1);
    EXPECT_EQ(panic_message([&] { (void)h.join(); }), "failed to join thread: No such process (os error 3)");
  }
  pthread_join(id, nullptr);  // the thread the failed join left behind
}

TEST_F(Spawn, NameWithAZeroBytePanicsBeforeAnythingStarts) {
  std::atomic<int> live{0};
  std::atomic<bool> ran{false};
  // Drawing an id is the way to learn the counter's position. If this one is 7, `next_id` is 8 and
  // the last check must draw 8. That holds only while no other thread takes ids in between.
  const u64 next_id = thread::ThreadId::new_id().as_u64() + 1;
  EXPECT_EQ(panic_message([&] {
              (void)thread::Builder().name(Str("a\0b", 3)).spawn(Tracked(&live, &ran));
            }),
            "thread name may not contain interior null bytes: NulError(1, [97, 0, 98])");
  // The panic unwinds through the builder call, and every copy of the callable made on the way
  // must have been destroyed.
  EXPECT_EQ(live.load(), 0);
  EXPECT_FALSE(ran.load());
  // No thread handle was made either: the next id is still free.
  EXPECT_EQ(thread::ThreadId::new_id().as_u64(), next_id);
}

TEST_F(Spawn, FailedCreationReturnsTheErrorAndDropsTheCallableUnrun) {
  std::atomic<int> live{0};
  std::atomic<bool> ran{false};
  {
    ScopedFault f("pthread_create", EAGAIN, 1);
    auto r = thread::Builder().spawn(Tracked(&live, &ran));
    ASSERT_TRUE(r.is_err());
    EXPECT_EQ(r.error().raw_os_error(), Some(EAGAIN));
  }
  // Checked after the block, when the result and all temporaries are gone, so a copy still counted
  // here would be a leak.
  EXPECT_EQ(live.load(), 0);
  EXPECT_FALSE(ran.load());
  // The free function has no result to carry the error, so the same failure comes out as a panic.
  ScopedFault f("pthread_create", EAGAIN, 1);
  // rfind with position 0 tries only the start of the string, which makes this a prefix test. The
  // rest of the error's debug text is left open.
  EXPECT_EQ(panic_message([] { (void)thread::spawn([] {}); }).rfind("failed to spawn thread: Os { code: 11", 0), 0u);
}

// The stack the calling thread runs on.
usize own_stack_size() {
  pthread_attr_t attr;
  // Asks about the running thread, so the tests see the stack it really got and not the size that
  // was requested.
  pthread_getattr_np(pthread_self(), &attr);
  size_t size = 0;
  pthread_attr_getstacksize(&attr, &size);
  // pthread_getattr_np may allocate inside the attribute object, so it has to be destroyed.
  pthread_attr_destroy(&attr);
  return size;
}

TEST_F(Spawn, StackSizeIsRaisedToTheMinimumAndRoundedOnceOnRejection) {
  // One byte is below what the C library accepts, so this passes only if the builder raises the
  // request.
  EXPECT_GE(thread::Builder().stack_size(1).spawn(own_stack_size).unwrap().join().unwrap(),
            usize{PTHREAD_STACK_MIN});
  EXPECT_GE(thread::Builder().stack_size(3 << 20).spawn(own_stack_size).unwrap().join().unwrap(), usize{3 << 20});
  {
    // Rejected once: rounded to whole pages and accepted.
    ScopedFault f("pthread_attr_setstacksize", EINVAL, 1);
    // 1048577 is one byte over 1 MiB. With 4096-byte pages it rounds up to 1052672; rounding down
    // to 1048576 would fail the comparison.
    EXPECT_GE(thread::Builder().stack_size((1 << 20) + 1).spawn(own_stack_size).unwrap().join().unwrap(),
              usize{(1 << 20) + 1});
  }
  std::atomic<int> live{0};
  std::atomic<bool> ran{false};
  {
    // Two failures cover both the first attempt and the retry with the rounded size, so the
    // builder gives up and returns the error.
    ScopedFault f("pthread_attr_setstacksize", EINVAL, 2);
    auto r = thread::Builder().stack_size(1 << 20).spawn(Tracked(&live, &ran));
    ASSERT_TRUE(r.is_err());
    EXPECT_EQ(r.error().kind(), io::ErrorKind::InvalidInput);
    EXPECT_EQ(std::string(std::string_view(vorx::format<"{}">(r.error()))), "invalid stack size");
  }
  EXPECT_EQ(live.load(), 0);
  EXPECT_FALSE(ran.load());
  // Other rejections are broken invariants of the library.
  ScopedFault f("pthread_attr_setstacksize", EPERM, 1);
  // EPERM is not the rejection that leads to a retry, so a single failure is enough to end in the
  // assertion panic.
  EXPECT_EQ(panic_message([] { (void)thread::Builder().stack_size(1 << 20).spawn([] {}); }),
            "assertion failed: pthread_attr_setstacksize(attr, size) == 0");
}

TEST_F(Spawn, WithoutAStackSizeTheCLibrarysDefaultIsUsed) {
  pthread_attr_t attr;
  ASSERT_EQ(pthread_getattr_default_np(&attr), 0);
  size_t size = 0;
  pthread_attr_getstacksize(&attr, &size);
  pthread_attr_destroy(&attr);
  EXPECT_EQ(thread::lifecycle::default_stack_size(), size);
  EXPECT_GE(thread::spawn(own_stack_size).join().unwrap(), size);
}

TEST_F(Spawn, ManyThreadsAtOnce) {
  constexpr int THREADS = 64;
  std::atomic<int> sum{0};
  // Option gives the array an empty state until each handle is stored.
  Option<thread::JoinHandle<int>> handles[THREADS];
  for (int i = 0; i < THREADS; ++i)
    handles[i] = Some(thread::spawn([&sum, i] {
      // `i` is captured by value because the loop goes on changing it; `sum` may be a reference
      // because all threads are joined before it goes away.
      sum += i;
      return i;
    }));
  int joined = 0;
  for (int i = 0; i < THREADS; ++i) joined += handles[i]->join().unwrap();
  // The numbers 0 to 63 add up to 64 * 63 / 2 = 2016, reached once through the results and once
  // through the shared atomic.
  EXPECT_EQ(joined, THREADS * (THREADS - 1) / 2);
  EXPECT_EQ(sum.load(), joined);
}

}  // namespace
