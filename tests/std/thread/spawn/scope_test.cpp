// Thread scopes: borrowing, waiting for every thread, re-raising, and the
// running count behind them.
#include <gtest/gtest.h>

#include <stdint.h>

#include <atomic>
#include <string>

#include "tests/std/sync/test_access.hpp"
#include "tests/std/thread/support.hpp"
#include "vorx/std/panic/raise.hpp"
#include "vorx/alloc/fmt/format.hpp"
#include "vorx/std/thread/current.hpp"
#include "vorx/std/thread/sleep.hpp"
#include "vorx/std/thread/spawn/spawn.hpp"

namespace vorx::thread::scoped {
struct TestAccess {
  static ScopeData& data(Scope& s) { return s.data_; }
};
}  // namespace vorx::thread::scoped

namespace {
using namespace vorx;
using core::time::Duration;
using sys::sync::thread_parking::futex::Parker;
using thread::scoped::ScopeData;
using thread_test::panic_message;
using thread_test::parker_state;

class Scope : public thread_test::QuietPanics {};

TEST_F(Scope, ThreadsBorrowAndHaveFinishedWhenTheScopeReturns) {
  int slots[16] = {};
  const int total = thread::scope([&](thread::Scope& s) {
    for (int i = 0; i < 16; ++i)
      s.spawn([&slots, i] {
        thread::sleep_ms(1);
        slots[i] = i + 1;
      });
    auto h = s.spawn([] { return 100; });
    return h.join().unwrap();
  });
  EXPECT_EQ(total, 100);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(slots[i], i + 1);
}

TEST_F(Scope, AnUnjoinedPanicMakesTheScopePanicAfterAllThreadsFinished) {
  std::atomic<bool> slow_done{false};
  EXPECT_EQ(panic_message([&] {
              thread::scope([&](thread::Scope& s) {
                s.spawn([] { vorx::panic::raise<"inner">(); });
                s.spawn([&] {
                  thread::sleep_ms(20);
                  slow_done = true;
                });
              });
            }),
            "a scoped thread panicked");
  EXPECT_TRUE(slow_done.load());
}

TEST_F(Scope, AJoinedPanicIsTheJoinersAndTheScopeReturns) {
  std::string seen;
  thread::scope([&](thread::Scope& s) {
    auto r = s.spawn([] { vorx::panic::raise<"handled">(); }).join();
    seen = std::string(std::string_view(panic::payload_as_str(r.error())));
  });
  EXPECT_EQ(seen, "handled");
}

TEST_F(Scope, ThePanicOfTheScopesOwnCallableComesOutAfterItsThreads) {
  std::atomic<bool> done{false};
  EXPECT_EQ(panic_message([&] {
              thread::scope([&](thread::Scope& s) {
                s.spawn([&] {
                  thread::sleep_ms(20);
                  done = true;
                });
                vorx::panic::raise<"owner failed">();
              });
            }),
            "owner failed");
  EXPECT_TRUE(done.load());
}

TEST_F(Scope, OnlyTheLastThreadToFinishWakesTheOwner) {
  ScopeData data(thread::current());
  const thread::Thread me = thread::current();
  data.increment_num_running_threads();
  data.increment_num_running_threads();
  data.decrement_num_running_threads(false);
  EXPECT_EQ(parker_state(me), Parker::EMPTY);
  EXPECT_FALSE(data.a_thread_panicked.load());
  data.decrement_num_running_threads(true);
  EXPECT_EQ(parker_state(me), Parker::NOTIFIED);
  EXPECT_TRUE(data.a_thread_panicked.load());
  EXPECT_EQ(data.num_running_threads.load(), 0u);
  thread::park();  // take the token back
}

TEST_F(Scope, CounterOverflowPanicsAndLeavesTheCountUnchanged) {
  ScopeData data(thread::current());
  const usize top = static_cast<usize>(INTPTR_MAX) + 1;
  data.num_running_threads.store(top);
  EXPECT_EQ(panic_message([&] { data.increment_num_running_threads(); }), "too many running threads in thread scope");
  EXPECT_EQ(data.num_running_threads.load(), top);
  data.num_running_threads.store(0);
  thread::park_timeout(Duration::ZERO);  // a token the undo may have left
}

TEST_F(Scope, ASpawnThatOverflowsTheCountPanicsAndLeavesItUnchanged) {
  std::atomic<int> ran{0};
  thread::scope([&](thread::Scope& s) {
    ScopeData& data = thread::scoped::TestAccess::data(s);
    const usize top = static_cast<usize>(INTPTR_MAX) + 1;
    data.num_running_threads.store(top);
    EXPECT_EQ(panic_message([&] { s.spawn([&] { ++ran; }); }), "too many running threads in thread scope");
    EXPECT_EQ(data.num_running_threads.load(), top);
    data.num_running_threads.store(0);
  });
  EXPECT_EQ(ran.load(), 0);
  thread::park_timeout(Duration::ZERO);  // a token the undo may have left
}

TEST_F(Scope, DebugForm) {
  thread::scope([&](thread::Scope& s) {
    const thread::Thread me = thread::current();
    const std::string expected = "Scope { num_running_threads: 0, a_thread_panicked: false, main_thread: " +
                                 std::string(std::string_view(vorx::format<"{:?}">(me))) + ", .. }";
    EXPECT_EQ(std::string(std::string_view(vorx::format<"{:?}">(s))), expected);
  });
}

}  // namespace
