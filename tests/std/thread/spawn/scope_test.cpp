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
#include "tests/support/panic_injection.hpp"

namespace vorx::thread::scoped {
struct TestAccess {
  static ScopeData& data(Scope& s) { return *s.data_; }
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

// A handle kept past its scope: the scope still returns once the thread has
// finished (it counts threads, not handles), a panic that nobody joined by
// then still makes it panic, and the handle joins afterwards.
struct Escape {
  const char* name;
  bool panics;          // the thread panics with "escaped"
  bool join_after;      // the kept handle is joined after the scope; else dropped
};
constexpr Escape ESCAPES[] = {
    {"value, joined after", false, true},
    {"value, dropped after", false, false},
    {"panic, joined after", true, true},
    {"panic, dropped after", true, false},
};

TEST_F(Scope, AHandleThatOutlivesItsScopeDoesNotHoldItUp) {
  for (const Escape& c : ESCAPES) {
    SCOPED_TRACE(c.name);
    Option<thread::ScopedJoinHandle<int>> keep;
    bool scope_panicked = false;
    sync_test::within_seconds(60, [&] {
      auto r = panic::catch_unwind([&] {
        thread::scope([&](thread::Scope& s) {
          keep = Some(s.spawn([&c] {
            if (c.panics) vorx::panic::raise<"escaped">();
            return 1;
          }));
        });
      });
      scope_panicked = r.is_err();
      if (scope_panicked) {
        EXPECT_EQ(std::string_view(panic::payload_as_str(r.error())), "a scoped thread panicked");
      }
    });
    EXPECT_EQ(scope_panicked, c.panics);
    ASSERT_TRUE(keep.is_some());
    EXPECT_TRUE(keep->is_finished());
    if (!c.join_after) {
      keep = None;
      continue;
    }
    auto r = keep->join();
    if (c.panics) {
      ASSERT_TRUE(r.is_err());
      EXPECT_EQ(std::string_view(panic::payload_as_str(r.error())), "escaped");
    } else {
      EXPECT_EQ(r.unwrap(), 1);
    }
  }
}

// Who takes a panicking thread's result decides whether the scope panics:
// a join anywhere in the scope (also in another of its threads) handles it;
// a handle that is only dropped, even after the thread finished, does not.
TEST_F(Scope, APanicJoinedInAnotherScopedThreadIsHandled) {
  std::string seen;
  thread::scope([&](thread::Scope& s) {
    auto failing = s.spawn([] { vorx::panic::raise<"joined elsewhere">(); });
    s.spawn([&seen, h = std::move(failing)]() mutable {
      seen = std::string(std::string_view(panic::payload_as_str(h.join().error())));
    });
  });
  EXPECT_EQ(seen, "joined elsewhere");
}

TEST_F(Scope, APanicDroppedAfterTheThreadFinishedStillFailsTheScope) {
  EXPECT_EQ(panic_message([&] {
              thread::scope([&](thread::Scope& s) {
                auto h = s.spawn([] { vorx::panic::raise<"late drop">(); });
                while (!h.is_finished()) thread::yield_now();
              });
            }),
            "a scoped thread panicked");
}

// Panics injected into the callable's copy, move and destruction, and into
// the result's moves and destruction: every Counted is destroyed once, and
// the scope returns (or panics for a panic nobody joined) instead of
// waiting for ever.
enum class Take { INSIDE, AFTER, NEVER };
struct Injected {
  const char* name;
  Take take;
};
constexpr Injected INJECTED[] = {
    {"joined in the scope", Take::INSIDE},
    {"kept and joined after the scope", Take::AFTER},
    {"dropped unjoined", Take::NEVER},
};

TEST_F(Scope, PanicsInjectedAroundTheCallableAndItsResult) {
  using vorx_test::Counted;
  for (const Injected& c : INJECTED) {
    SCOPED_TRACE(c.name);
    const long points = vorx_test::every_injection_point([&](vorx_test::Injector& inj) {
      sync_test::within_seconds(60, [&] {
        if (c.take == Take::NEVER) {
          // The result is dropped by the library here: an int, whose drop
          // cannot panic (a panicking result drop there ends the process).
          (void)inj.run([&] {
            thread::scope([&](thread::Scope& s) {
              Counted captured(1);
              auto fn = [captured] { return captured.value(); };
              auto h = s.spawn(std::move(fn));
              // The ledger is not shared safely: this thread's copies go
              // once the thread is done with its own.
              while (!h.is_finished()) thread::yield_now();
            });
          });
          return;
        }
        Option<thread::ScopedJoinHandle<Counted>> keep;
        (void)inj.run([&] {
          thread::scope([&](thread::Scope& s) {
            Counted captured(1);
            auto fn = [captured] { return Counted(captured.value() + 1); };
            auto h = s.spawn(std::move(fn));
            while (!h.is_finished()) thread::yield_now();
            if (c.take == Take::INSIDE) {
              auto r = h.join();
              if (r.is_ok()) {
                EXPECT_EQ(r.value().value(), 2);
              }
            } else {
              keep = Some(std::move(h));
            }
          });
        });
        if (keep.is_some()) {
          (void)inj.run([&] {
            auto r = keep->join();
            if (r.is_ok()) {
              EXPECT_EQ(r.value().value(), 2);
            }
          });
          keep = None;
        }
      });
    });
    EXPECT_GT(points, 0);
  }
}

}  // namespace
