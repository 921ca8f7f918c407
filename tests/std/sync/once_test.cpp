/*
 * Checks the Once state machine by reading its word directly while initialisers run, fail, unwind
 * or make other threads wait. The threaded tests share one pattern: bring the word to a known
 * state, start a second thread, wait until it is really asleep, then trigger the change that
 * should wake it. That order matters, because a thread arriving late would find the work finished
 * and never sleep.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/std/sync/test_access.hpp"
#include "vorx/std/panicking/panic_count.hpp"
#include "vorx/std/sync/once.hpp"

namespace {
using namespace vorx;
using sync::Once;
using sync::OnceState;
using sync_test::Access;
using sync_test::eventually;
using sync_test::is_sleeping;

// The first four are states and exclude each other; QUEUED is a flag added to one of them when a
// thread sleeps on the word. A running Once with a waiter therefore reads 1 + 4 = 5.
constexpr u32 COMPLETE = 0, RUNNING = 1, POISONED = 2, INCOMPLETE = 3, QUEUED = 4;

struct Unwind {};

// Runs `f` as a panicking initialiser: the panic count goes up, the frames
// unwind, and the catch brings the count back down.
template <class F>
void unwind_out_of(F f) {
  try {
    f();
  } catch (const Unwind&) {
    panicking::panic_count::decrease();
  }
}
[[noreturn]] void raise() {
  panicking::panic_count::increase(false);
  throw Unwind{};
}

TEST(Once, WordStartsIncompleteAndEndsComplete) {
  Once once;
  auto& word = Access::word(Access::inner(once));
  EXPECT_EQ(word.load(), INCOMPLETE);
  EXPECT_FALSE(once.is_completed());
  // 99 is not a state, so a callback that never ran would fail the check.
  u32 seen_while_running = 99;
  once.call_once([&] { seen_while_running = word.load(); });
  EXPECT_EQ(seen_while_running, RUNNING);
  EXPECT_EQ(word.load(), COMPLETE);
  EXPECT_TRUE(once.is_completed());
  int calls = 0;
  once.call_once([&] { ++calls; });
  // Forcing overrides poison, not completion: on a finished Once this callback is skipped too.
  once.call_once_force([&](OnceState&) { ++calls; });
  EXPECT_EQ(calls, 0);
}

TEST(Once, RunsExactlyOnceAmongManyThreads) {
  constexpr int THREADS = 8;
  constexpr int ROUNDS = 200;
  for (int round = 0; round < ROUNDS; ++round) {
    Once once;
    std::atomic<int> runs{0};
    // A plain int on purpose of the test: nothing but the Once orders the write before the reads,
    // so returning from call_once must make the write visible even to threads that did not run it.
    int value = 0;  // written by the initialiser, read by all afterwards
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < THREADS; ++i)
      threads.emplace_back([&] {
        once.call_once([&] {
          ++runs;
          value = 42;
        });
        if (value != 42) ++wrong;
      });
    for (auto& t : threads) t.join();
    ASSERT_EQ(runs.load(), 1);
    ASSERT_EQ(wrong.load(), 0);
  }
}

TEST(Once, WaiterSetsQueuedAndIsWokenByCompletion) {
  Once once;
  auto& word = Access::word(Access::inner(once));
  std::atomic<bool> finish{false};
  std::atomic<pid_t> waiter_tid{0};
  std::atomic<bool> waiter_done{false};
  std::thread runner([&] {
    once.call_once([&] {
      while (!finish) std::this_thread::yield();
    });
  });
  // The waiter may start only after this, or it could win the race and run its own callback,
  // making `calls` 1.
  ASSERT_TRUE(eventually([&] { return word.load() == RUNNING; }));
  std::thread waiter([&] {
    waiter_tid = sync_test::gettid_now();
    int calls = 0;
    once.call_once([&] { ++calls; });  // waits for the runner instead
    EXPECT_EQ(calls, 0);
    waiter_done = true;
  });
  ASSERT_TRUE(eventually([&] {
    // The word alone is not enough: the flag is set before the thread goes to sleep, so its sleep
    // is checked as well.
    return word.load() == RUNNING + QUEUED && waiter_tid != 0 && is_sleeping(waiter_tid);
  }));
  EXPECT_FALSE(waiter_done);
  finish = true;
  runner.join();
  waiter.join();
  EXPECT_EQ(word.load(), COMPLETE);  // the release cleared the queued flag
}

TEST(Once, WaitOnAnUnstartedOnceSleepsUntilAnotherThreadCompletesIt) {
  Once once;
  auto& word = Access::word(Access::inner(once));
  std::atomic<pid_t> tid{0};
  std::atomic<bool> returned{false};
  std::thread waiter([&] {
    tid = sync_test::gettid_now();
    once.wait();
    returned = true;
  });
  ASSERT_TRUE(eventually([&] {
    // wait() never starts the work itself. It queues on the unstarted Once, and the word reads 3 +
    // 4 = 7.
    return word.load() == INCOMPLETE + QUEUED && tid != 0 && is_sleeping(tid);
  }));
  EXPECT_FALSE(returned);
  // This call must accept the word with the flag set, run, and then wake the sleeper.
  once.call_once([] {});
  waiter.join();
  EXPECT_TRUE(returned);
}

TEST(Once, InitialiserThatMarksFailureLeavesItPoisonedForTheForcedPath) {
  Once once;
  auto& word = Access::word(Access::inner(once));
  once.call_once_force([](OnceState& s) {
    EXPECT_FALSE(s.is_poisoned());
    // Failure can be marked without unwinding: the callback returns normally, yet the word ends as
    // POISONED rather than COMPLETE.
    s.poison();
  });
  EXPECT_EQ(word.load(), POISONED);
  EXPECT_FALSE(once.is_completed());
  bool saw_poisoned = false;
  once.call_once_force([&](OnceState& s) { saw_poisoned = s.is_poisoned(); });
  EXPECT_TRUE(saw_poisoned);
  EXPECT_TRUE(once.is_completed());
}

TEST(Once, UnwindingInitialiserPoisons) {
  Once once;
  unwind_out_of([&] { once.call_once([] { raise(); }); });
  EXPECT_EQ(Access::word(Access::inner(once)).load(), POISONED);
  // The count is back at zero, so the calls below start from a thread that is not panicking.
  EXPECT_FALSE(thread::panicking());
  // The death tests run in child processes, so the Once stays poisoned here for the forced call.
  EXPECT_DEATH(once.call_once([] {}), "Once instance has previously been poisoned");
  EXPECT_DEATH(once.wait(), "Once instance has previously been poisoned");
  // The forced call runs, told about the failed one, and completes it.
  bool saw_poisoned = false;
  once.call_once_force([&](OnceState& s) { saw_poisoned = s.is_poisoned(); });
  EXPECT_TRUE(saw_poisoned);
  EXPECT_TRUE(once.is_completed());
  once.wait();
  once.wait_force();
}

TEST(Once, UnwindingInitialiserWakesWaitersAndAForcedOneTakesOver) {
  Once once;
  auto& word = Access::word(Access::inner(once));
  std::atomic<bool> fail{false};
  std::atomic<pid_t> tid{0};
  std::atomic<bool> took_over{false};
  std::thread runner([&] {
    unwind_out_of([&] {
      once.call_once([&] {
        while (!fail) std::this_thread::yield();
        raise();
      });
    });
  });
  ASSERT_TRUE(eventually([&] { return word.load() == RUNNING; }));
  std::thread forced([&] {
    tid = sync_test::gettid_now();
    // The sleeper is woken by the failure, not by completion. It then runs its own callback, which
    // sees the poison; a plain call_once would panic at this point.
    once.call_once_force([&](OnceState& s) { took_over = s.is_poisoned(); });
  });
  ASSERT_TRUE(eventually([&] { return word.load() == RUNNING + QUEUED && tid != 0 && is_sleeping(tid); }));
  fail = true;
  runner.join();
  forced.join();
  EXPECT_TRUE(took_over);
  EXPECT_EQ(word.load(), COMPLETE);
}

TEST(Once, WaitForceSleepsThroughPoisonUntilCompletion) {
  Once once;
  auto& word = Access::word(Access::inner(once));
  once.call_once_force([](OnceState& s) { s.poison(); });
  std::atomic<pid_t> tid{0};
  std::thread waiter([&] {
    tid = sync_test::gettid_now();
    // On a poisoned Once wait() panics, while wait_force() sleeps on until some forced call
    // succeeds.
    once.wait_force();
  });
  // Poisoned with a waiter reads 2 + 4 = 6.
  ASSERT_TRUE(eventually([&] { return word.load() == POISONED + QUEUED && tid != 0 && is_sleeping(tid); }));
  once.call_once_force([](OnceState&) {});
  waiter.join();
  EXPECT_TRUE(once.is_completed());
}

constinit Once STATIC_ONCE;
// The word is the whole object: state and waiter flag share its four bytes.
static_assert(sizeof(Once) == 4);
static_assert(std::is_trivially_destructible_v<Once>);

TEST(Once, ConstantInitialisedStatic) {
  int runs = 0;
  STATIC_ONCE.call_once([&] { ++runs; });
  STATIC_ONCE.call_once([&] { ++runs; });
  EXPECT_EQ(runs, 1);
}

}  // namespace
