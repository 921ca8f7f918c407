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
#include "vorx/std/sync/mpsc/mpsc.hpp"
#include "vorx/std/thread/current.hpp"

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
  EXPECT_EQ(cx.strong_count(), 1u);
}

TEST(Context, OnlyTheFirstSelectionWins) {
  const Context cx = Context::create();
  EXPECT_TRUE(cx.try_select(Selected::Disconnected));
  EXPECT_FALSE(cx.try_select(Selected::Aborted));
  EXPECT_FALSE(cx.try_select(sync::mpmc::context::operation(0x1000)));
  EXPECT_EQ(cx.selected(), Selected::Disconnected);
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

    const auto oper = sync::mpmc::context::operation(0x1234);
    std::thread selector([cx] {
      thread::sleep(Duration::from_millis(10));
      ASSERT_TRUE(cx.try_select(sync::mpmc::context::operation(0x1234)));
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
  bool owner_named = true;
  bool context_slot_alive = true;
  int received = 0;
  bool timed_out = false;
};
AfterCleanup after;

TEST(Context, ChannelsStillWorkAfterTheThreadsLocalsAreDestroyed) {
  (void)thread::current();  // the thread-exit guard's key exists from here on
  pthread_key_t late;
  ASSERT_EQ(pthread_key_create(&late,
                               [](void*) {
                                 after.slot = thread::current_slot::CURRENT;
                                 const Context cx = Context::create();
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
    pthread_setspecific(late, reinterpret_cast<void*>(1));
  }).join();
  pthread_key_delete(late);
  EXPECT_EQ(after.slot, thread::current_slot::DESTROYED);
  EXPECT_EQ(after.context_owner, after.id);
  EXPECT_FALSE(after.owner_named);
  EXPECT_FALSE(after.context_slot_alive);
  EXPECT_EQ(after.received, 5);
  EXPECT_TRUE(after.timed_out);
}

TEST(Waker, SelectsAnotherThreadsWaiterAndDisconnectsTheRest) {
  sync::mpmc::waker::Waker waiters;
  const Context mine = Context::create();
  waiters.register_(0x100, mine);
  // Only this thread waits: nothing to select.
  EXPECT_TRUE(waiters.try_select().is_none());
  EXPECT_EQ(waiters.peek_other(), nullptr);

  Option<Context> theirs;
  std::thread([&] { theirs = Some(Context::create()); }).join();
  int slot = 0;
  waiters.register_(0x200, *theirs, &slot);
  const auto* e = waiters.peek_other();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->oper, 0x200u);
  EXPECT_EQ(e->packet, &slot);
  const Context selected = waiters.take_selected(e);
  EXPECT_TRUE(selected.same_as(*theirs));
  EXPECT_EQ(theirs->selected(), sync::mpmc::context::operation(0x200));
  EXPECT_EQ(waiters.len(), 1u);

  auto woken = waiters.disconnect();
  ASSERT_EQ(woken.len(), 1u);
  EXPECT_TRUE(woken[0].same_as(mine));
  EXPECT_EQ(mine.selected(), Selected::Disconnected);
  EXPECT_TRUE(waiters.is_empty());
  EXPECT_TRUE(waiters.unregister(0x100).is_none());
}

TEST(ZeroToken, DebugFormHonoursTheDebugHexFlags) {
  const sync::mpmc::zero::ZeroToken token{reinterpret_cast<void*>(uintptr_t{0xBEEF0})};
  EXPECT_EQ(std::string_view(vorx::format<"{:?}">(token)), "782064");
  EXPECT_EQ(std::string_view(vorx::format<"{:x?}">(token)), "beef0");
  EXPECT_EQ(std::string_view(vorx::format<"{:X?}">(token)), "BEEF0");
  EXPECT_EQ(std::string_view(vorx::format<"{:#x?}">(token)), "0xbeef0");
  EXPECT_EQ(std::string_view(vorx::format<"{:?}">(sync::mpmc::zero::ZeroToken{})), "0");
}

}  // namespace
