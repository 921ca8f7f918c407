// The wait context of blocked channel operations, the waiters' thread
// identity, the context slot, and the rendezvous token's debug form.
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/std/sync/test_access.hpp"
#include "vorx/fmt.hpp"
#include "vorx/std/sync/mpmc/context.hpp"
#include "vorx/std/sync/mpmc/waker.hpp"
#include "vorx/std/sync/mpmc/waker_id.hpp"
#include "vorx/std/sync/mpmc/zero_token.hpp"
#include "vorx/std/panic/catch_unwind.hpp"
#include "vorx/std/panic/hook.hpp"
#include "vorx/std/sync/mpsc/mpsc.hpp"
#include "vorx/std/thread/current.hpp"
#include "vorx/std/thread/spawn/spawn.hpp"

namespace {
using namespace vorx;
using core::time::Duration;
using sync::mpmc::context::Context;
using sync::mpmc::context::Selected;
using sync::mpmc::waker::current_thread_id;

TEST(Context, NewContextBelongsToTheCallingThreadAndWaits) {
  const Context cx = Context::create();
  EXPECT_TRUE(cx.thread().same_as(thread::current()));
  EXPECT_EQ(cx.selected(), Selected::Waiting);
  EXPECT_EQ(cx.packet(), nullptr);
  EXPECT_EQ(cx.thread_id(), current_thread_id());
  // The handle in cx is the sole owner, so creating a context leaves no extra reference behind.
  EXPECT_EQ(cx.strong_count(), 1u);
}

TEST(Context, OnlyTheFirstSelectionWins) {
  const Context cx = Context::create();
  // The first call moves the state away from Waiting. The next two fail whatever they offer, even
  // a real operation, and the state stays Disconnected until reset.
  EXPECT_TRUE(cx.try_select(Selected::Disconnected));
  EXPECT_FALSE(cx.try_select(Selected::Aborted));
  EXPECT_FALSE(cx.try_select(sync::mpmc::context::operation(0x1000)));
  EXPECT_EQ(cx.selected(), Selected::Disconnected);
  // Any non-null pointer would do here. It gives reset a packet to clear along with the selection.
  cx.store_packet(const_cast<Context*>(&cx));
  cx.reset();
  EXPECT_EQ(cx.selected(), Selected::Waiting);
  EXPECT_EQ(cx.packet(), nullptr);
}

TEST(Context, WaitEndsWhenAnotherThreadSelectsOrWhenTimeRunsOut) {
  sync_test::within_seconds(20, [] {
    const Context cx = Context::create();
    // Nobody selects: Waiting comes back at the deadline, still unselected.
    const time::Instant start = time::Instant::now();
    EXPECT_EQ(cx.wait_until(Some(start + Duration::from_millis(20))), Selected::Waiting);
    EXPECT_GE(start.elapsed(), Duration::from_millis(20));

    // The timeout left the context unselected, so it can be waited on again without a reset. The
    // value is built a second time in the thread, and the two compare equal because they come from
    // the same number.
    const auto oper = sync::mpmc::context::operation(0x1234);
    // The thread gets a copy of the handle. Both copies share one state, so a selection made
    // through the copy ends the wait on the original.
    std::thread selector([cx] {
      thread::sleep(Duration::from_millis(10));
      ASSERT_TRUE(cx.try_select(sync::mpmc::context::operation(0x1234)));
      // Comes after the selection, so the woken thread finds the result. In the other order it
      // could wake, still see Waiting and go back to sleep with no further wake-up on its way.
      cx.unpark();
    });
    EXPECT_EQ(cx.wait_until(None), oper);
    selector.join();
  });
}

TEST(Context, WithReusesTheThreadsContextAndNestedCallsGetTheirOwn) {
  Context::with([&](const Context& cx) {
    EXPECT_EQ(sync::mpmc::context::slot_raw(), nullptr);  // taken out while in use
    (void)cx.try_select(Selected::Aborted);
    // The slot is empty during the outer call, so the inner one has to work with a different
    // context. It sees Waiting although the outer context was just aborted.
    Context::with([&](const Context& inner) {
      EXPECT_FALSE(inner.same_as(cx));
      EXPECT_EQ(inner.selected(), Selected::Waiting);
    });
  });
  // One of the two went back to the slot; the next call takes that one.
  const void* kept = sync::mpmc::context::slot_raw();
  ASSERT_NE(kept, nullptr);
  Context::with([&](const Context& cx) {
    EXPECT_EQ(cx.selected(), Selected::Waiting);  // reset for the next use
    EXPECT_TRUE(cx.thread().same_as(thread::current()));
  });
  // The same pointer is back in the slot, so the context was returned after use and not replaced
  // by a new one.
  EXPECT_EQ(sync::mpmc::context::slot_raw(), kept);
}

TEST(Context, LiveThreadsNeverShareAnIdentity) {
  constexpr int THREADS = 16;
  std::vector<usize> ids(THREADS);
  sync::Barrier all(THREADS);
  std::vector<std::thread> threads;
  for (int i = 0; i < THREADS; ++i)
    threads.emplace_back([&, i] {
      ids[static_cast<usize>(i)] = current_thread_id();
      EXPECT_EQ(Context::create().thread_id(), ids[static_cast<usize>(i)]);
      all.wait();  // every thread is alive while the others read theirs
    });
  for (auto& t : threads) t.join();
  for (int i = 0; i < THREADS; ++i) {
    EXPECT_NE(ids[static_cast<usize>(i)], current_thread_id());
    for (int j = i + 1; j < THREADS; ++j) EXPECT_NE(ids[static_cast<usize>(i)], ids[static_cast<usize>(j)]);
  }
}

// What a key destructor that runs after the thread's own clean-up saw.
struct AfterCleanup {
  uintptr_t slot = 0;
  Option<thread::ThreadId> id;
  Option<thread::ThreadId> context_owner;
  // This field and those below start at the opposite of what the test expects, so a destructor
  // that never ran makes the checks fail.
  bool owner_named = true;
  bool context_slot_alive = true;
  int received = 0;
  bool timed_out = false;
};
// Global because the key's destructor is passed as a plain function pointer, so its lambda can't
// capture anything.
AfterCleanup after;

TEST(Context, ChannelsStillWorkAfterTheThreadsLocalsAreDestroyed) {
  (void)thread::current();  // the thread-exit guard's key exists from here on
  pthread_key_t late;
  ASSERT_EQ(pthread_key_create(&late,
                               [](void*) {
                                 // Runs on the exiting thread, and the first thing stored is the
                                 // state of its current-thread slot, before the calls below can
                                 // touch it.
                                 after.slot = thread::current_slot::CURRENT;
                                 const Context cx = Context::create();
                                 // A context made this late still knows the thread's id, but its
                                 // thread handle no longer has a name. The test checks both.
                                 after.context_owner = Some(cx.thread().id());
                                 after.owner_named = cx.thread().name().is_some();
                                 after.context_slot_alive = sync::mpmc::context::slot_alive();
                                 auto [tx, rx] = sync::mpsc::channel<int>();
                                 tx.send(5).unwrap();
                                 after.received = rx.recv().unwrap();
                                 // A blocking wait makes its context here too.
                                 after.timed_out = rx.recv_timeout(Duration::from_millis(5)).is_err();
                               }),
            0);
  std::thread([&] {
    after.id = Some(thread::current().id());
    Context::with([](const Context&) {});  // the context slot is in use before the clean-up
    // A key's destructor is called only for a non-null value. The 1 serves that purpose alone and
    // is never dereferenced.
    pthread_setspecific(late, reinterpret_cast<void*>(1));
  }).join();
  // The destructor has finished by now, because join returns only after the thread has ended.
  // Deleting the key calls no destructors itself.
  pthread_key_delete(late);
  EXPECT_EQ(after.slot, thread::current_slot::DESTROYED);
  EXPECT_EQ(after.context_owner, after.id);
  EXPECT_FALSE(after.owner_named);
  EXPECT_FALSE(after.context_slot_alive);
  EXPECT_EQ(after.received, 5);
  EXPECT_TRUE(after.timed_out);
}

// A channel operation that must wait, run in a key destructor after the
// thread's clean-up in a thread that never used its context slot: the
// context it waits on is released when it returns (the asan build's leak
// checker sees the context, its owner handle and a destructor registration
// that would never run, if they were kept).
struct LateWait {
  const char* name;
  usize bound;      // sync_channel(bound)
  bool sends;       // the destructor sends VALUE; otherwise it receives
  bool timed;       // receives with recv_timeout
  bool partner;     // another thread unblocks it once it sleeps; else it times out
};
constexpr int VALUE = 42;
constexpr LateWait LATE_WAITS[] = {
    {"recv_timeout that times out", 1, false, true, false},
    {"recv_timeout that gets a value", 1, false, true, true},
    {"recv on a bounded channel", 1, false, false, true},
    {"send on a full bounded channel", 1, true, false, true},
    {"send on a rendezvous channel", 0, true, false, true},
    {"recv on a rendezvous channel", 0, false, false, true},
};

struct LateRun {
  const LateWait* c = nullptr;
  Option<sync::mpsc::SyncSender<int>> tx;
  Option<sync::mpsc::Receiver<int>> rx;
  std::atomic<pid_t> tid{0};
  uintptr_t current = 0;       // the current-thread slot the destructor saw
  int outcome = -1;            // what it received, VALUE sent, or 0 for a timeout
  const void* slot_after = nullptr;  // what the context slot held afterwards
};
LateRun* late_run = nullptr;

void late_wait(void*) {
  LateRun& run = *late_run;
  run.current = thread::current_slot::CURRENT;
  run.tid = sync_test::gettid_now();
  if (run.c->sends) {
    run.outcome = run.tx->send(VALUE).is_ok() ? VALUE : -2;
  } else if (run.c->timed) {
    auto r = run.rx->recv_timeout(run.c->partner ? Duration::from_secs(600) : Duration::from_millis(1));
    run.outcome = r.is_ok() ? r.value() : (r.error() == sync::mpsc::RecvTimeoutError::Timeout ? 0 : -3);
  } else {
    auto r = run.rx->recv();
    run.outcome = r.is_ok() ? r.value() : -4;
  }
  run.slot_after = sync::mpmc::context::slot_raw();
}

TEST(Context, AWaitAfterTheThreadsCleanUpKeepsNoContext) {
  (void)thread::current();  // the thread-exit guard's key comes before `late`
  pthread_key_t late;
  ASSERT_EQ(pthread_key_create(&late, &late_wait), 0);
  for (const LateWait& c : LATE_WAITS) {
    SCOPED_TRACE(c.name);
    LateRun run;
    run.c = &c;
    auto [tx, rx] = sync::mpsc::sync_channel<int>(c.bound);
    // A full bounded channel makes the destructor's send wait.
    if (c.sends && c.bound > 0) {
      ASSERT_TRUE(tx.send(1).is_ok());
    }
    run.tx = Some(std::move(tx));
    run.rx = Some(std::move(rx));
    late_run = &run;
    sync_test::within_seconds(60, [&] {
      auto waiter = thread::spawn([&] { pthread_setspecific(late, reinterpret_cast<void*>(1)); });
      std::thread partner([&] {
        if (!c.partner) return;
        ASSERT_TRUE(sync_test::eventually([&] { return run.tid != 0 && sync_test::is_sleeping(run.tid); }));
        if (c.sends) {
          if (c.bound > 0) {
            EXPECT_EQ(run.rx->recv().unwrap(), 1);
          }
          EXPECT_EQ(run.rx->recv().unwrap(), VALUE);
        } else {
          EXPECT_TRUE(run.tx->send(VALUE).is_ok());
        }
      });
      waiter.join().unwrap();
      partner.join();
    });
    late_run = nullptr;
    EXPECT_EQ(run.current, thread::current_slot::DESTROYED);
    EXPECT_EQ(run.outcome, c.partner ? VALUE : 0);
    EXPECT_EQ(run.slot_after, nullptr);
  }
  pthread_key_delete(late);
}

// thread::current() in a late key destructor: after the thread-exit guard it
// panics and makes no handle; in a thread that never had one it makes one,
// which the guard (enabled again by the handle) releases in the C library's
// next round of key destructors. The asan build's leak checker sees a
// handle that stayed behind.
struct LateCurrent {
  bool panicked = false;
  uintptr_t slot_after = 0;
  bool made_unnamed = false;
};
LateCurrent late_current;

TEST(Context, CurrentInALateDestructorLeavesNoHandleBehind) {
  (void)thread::current();
  pthread_key_t late;
  ASSERT_EQ(pthread_key_create(&late,
                               [](void*) {
                                 if (thread::current_slot::CURRENT == thread::current_slot::DESTROYED) {
                                   late_current.panicked = panic::catch_unwind([] { (void)thread::current(); }).is_err();
                                   late_current.slot_after = thread::current_slot::CURRENT;
                                 } else {
                                   late_current.made_unnamed = thread::current().name().is_none();
                                 }
                               }),
            0);
  panic::set_hook([](const panic::PanicHookInfo&) {});  // the expected panic stays quiet
  // A spawned thread: its guard has run before the destructor.
  thread::spawn([&] { pthread_setspecific(late, reinterpret_cast<void*>(1)); }).join().unwrap();
  (void)panic::take_hook();
  EXPECT_TRUE(late_current.panicked);
  EXPECT_EQ(late_current.slot_after, thread::current_slot::DESTROYED);
  // A thread that never asked for its handle.
  std::thread([&] { pthread_setspecific(late, reinterpret_cast<void*>(1)); }).join();
  EXPECT_TRUE(late_current.made_unnamed);
  pthread_key_delete(late);
}

TEST(Waker, SelectsAnotherThreadsWaiterAndDisconnectsTheRest) {
  sync::mpmc::waker::Waker waiters;
  const Context mine = Context::create();
  waiters.register_(0x100, mine);
  // Only this thread waits: nothing to select.
  EXPECT_TRUE(waiters.try_select().is_none());
  EXPECT_EQ(waiters.peek_other(), nullptr);

  Option<Context> theirs;
  // Created on another thread so that it carries a different thread identity. The handle stays
  // valid after that thread has ended.
  std::thread([&] { theirs = Some(Context::create()); }).join();
  int slot = 0;
  waiters.register_(0x200, *theirs, &slot);
  const auto* e = waiters.peek_other();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->oper, 0x200u);
  EXPECT_EQ(e->packet, &slot);
  // Selects operation 0x200 on the other thread's context and takes the entry out of the list, so
  // the length drops from 2 to 1.
  const Context selected = waiters.take_selected(e);
  EXPECT_TRUE(selected.same_as(*theirs));
  EXPECT_EQ(theirs->selected(), sync::mpmc::context::operation(0x200));
  EXPECT_EQ(waiters.len(), 1u);

  // Marks the remaining waiter as disconnected and hands its context back. The context selected
  // above is no longer listed, so it keeps its operation.
  auto woken = waiters.disconnect();
  ASSERT_EQ(woken.len(), 1u);
  EXPECT_TRUE(woken[0].same_as(mine));
  EXPECT_EQ(mine.selected(), Selected::Disconnected);
  EXPECT_TRUE(waiters.is_empty());
  // Disconnecting has already removed this entry, so a waiter that cleans up afterwards gets none
  // back.
  EXPECT_TRUE(waiters.unregister(0x100).is_none());
}

TEST(ZeroToken, DebugFormHonoursTheDebugHexFlags) {
  // 0xBEEF0 is 782064 in decimal, and its letters show the difference between x and X. The address
  // is only printed, so it need not point to anything.
  const sync::mpmc::zero::ZeroToken token{reinterpret_cast<void*>(uintptr_t{0xBEEF0})};
  EXPECT_EQ(std::string_view(vorx::format<"{:?}">(token)), "782064");
  EXPECT_EQ(std::string_view(vorx::format<"{:x?}">(token)), "beef0");
  EXPECT_EQ(std::string_view(vorx::format<"{:X?}">(token)), "BEEF0");
  EXPECT_EQ(std::string_view(vorx::format<"{:#x?}">(token)), "0xbeef0");
  EXPECT_EQ(std::string_view(vorx::format<"{:?}">(sync::mpmc::zero::ZeroToken{})), "0");
}

}  // namespace
