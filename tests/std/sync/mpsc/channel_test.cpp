// Channels from the user's side: values in order, the three capacities,
// disconnection from either end, timeouts and iteration.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/std/sync/mpsc/support.hpp"
#include "tests/std/sync/test_access.hpp"
#include "vorx/alloc/fmt/impls.hpp"
#include "vorx/alloc/string/string.hpp"
#include "vorx/std/sync/mpsc/mpsc.hpp"
#include "vorx/std/thread/sleep.hpp"

namespace {
using namespace vorx;
using channel_test::each_kind;
using core::time::Duration;
using sync::mpsc::channel;
using sync::mpsc::RecvTimeoutError;
using sync::mpsc::sync_channel;
using sync::mpsc::TryRecvError;
using sync_test::within_seconds;

// Sends and receives run on one thread, which works because this channel has no bound: all 5000
// sends return before the first receive.
TEST(Channel, ValuesComeOutInOrderAndSendersAreCopies) {
  auto [tx, rx] = channel<int>();
  auto tx2 = tx;
  EXPECT_TRUE(tx.same_channel(tx2));
  // Odd numbers go through tx and even ones through tx2, so 0, 1, 2 alternate between the handles;
  // the order checked below is that of the channel, not of one handle.
  for (int i = 0; i < 5000; ++i) (i % 2 ? tx : tx2).send(i).unwrap();
  for (int i = 0; i < 5000; ++i) EXPECT_EQ(rx.recv().unwrap(), i);
  EXPECT_EQ(rx.try_recv().unwrap_err(), TryRecvError(TryRecvError::Empty));
}

TEST(Channel, LastSenderGoingClosesTheChannelAfterWhatWasQueued) {
  auto [tx, rx] = channel<alloc::String>();
  {
    // Both handles end with this block: tx is moved into a local, since a structured binding can't
    // be dropped early by itself. "a" is still queued at that point and has to outlive them.
    auto tx2 = tx;
    tx2.send(alloc::String::from("a")).unwrap();
    auto dropped = std::move(tx);
  }
  EXPECT_EQ(std::string_view(rx.recv().unwrap()), "a");
  EXPECT_TRUE(rx.recv().is_err());
  EXPECT_EQ(rx.try_recv().unwrap_err(), TryRecvError(TryRecvError::Disconnected));
  // Disconnection has to win over the timeout: the call reports it instead of waiting out the 100
  // seconds.
  EXPECT_EQ(rx.recv_timeout(Duration::from_secs(100)).unwrap_err(),
            RecvTimeoutError(RecvTimeoutError::Disconnected));
}

TEST(Channel, ReceiverGoingGivesTheValueBackToTheSender) {
  auto [tx, rx] = channel<alloc::String>();
  { auto gone = std::move(rx); }
  auto r = tx.send(alloc::String::from("kept"));
  ASSERT_TRUE(r.is_err());
  // into_inner consumes the error, hence the move; the string comes back to the caller instead of
  // being lost with the failed send.
  EXPECT_EQ(std::string_view(std::move(r.error()).into_inner()), "kept");

  auto [stx, srx] = sync_channel<int>(1);
  { auto gone = std::move(srx); }
  // The one slot is free here, so the send fails because the receiver is gone, not for lack of
  // room.
  EXPECT_EQ(stx.send(5).unwrap_err().into_inner(), 5);
  auto t = stx.try_send(6);
  ASSERT_TRUE(t.is_err());
  EXPECT_TRUE(t.error().is_disconnected());
  EXPECT_EQ(t.error().get(), 6);
}

TEST(Channel, BoundedChannelIsFullAtItsBound) {
  auto [tx, rx] = sync_channel<int>(2);
  tx.try_send(1).unwrap();
  tx.try_send(2).unwrap();
  auto full = tx.try_send(3);
  ASSERT_TRUE(full.is_err());
  EXPECT_TRUE(full.error().is_full());
  EXPECT_EQ(full.error().get(), 3);
  EXPECT_EQ(rx.recv().unwrap(), 1);
  // Receiving 1 freed one of the two slots. 3 takes it, leaving 2 and 3 queued, so 4 is refused
  // again.
  tx.try_send(3).unwrap();
  EXPECT_TRUE(tx.try_send(4).is_err());
  EXPECT_EQ(rx.recv().unwrap(), 2);
  EXPECT_EQ(rx.recv().unwrap(), 3);
}

TEST(Channel, BlockedSenderOfAFullChannelWakesWhenRoomIsMade) {
  within_seconds(20, [] {
    auto [tx, rx] = sync_channel<int>(1);
    tx.send(0).unwrap();
    std::atomic<bool> sent{false};
    std::thread sender([&, tx = tx] {
      tx.send(1).unwrap();
      sent = true;
    });
    // The pause gives the sender time to block. A slow start can't fail the next check, because
    // sent stays false until a receive makes room.
    thread::sleep(Duration::from_millis(20));
    EXPECT_FALSE(sent.load());
    EXPECT_EQ(rx.recv().unwrap(), 0);
    EXPECT_EQ(rx.recv().unwrap(), 1);
    sender.join();
    EXPECT_TRUE(sent.load());
  });
}

TEST(Channel, BlockedSenderSeesTheReceiverGo) {
  within_seconds(20, [] {
    // Both bounds make send(9) wait: with 0 there is no slot and nobody receiving, with 1 the slot
    // is already taken by the 0 sent first.
    for (usize bound : {0, 1}) {
      auto [tx, rx] = sync_channel<int>(bound);
      if (bound == 1) tx.send(0).unwrap();
      // If the thread starts only after the receiver is gone, send returns the same error, so the
      // result doesn't depend on timing.
      std::thread sender([tx = tx] { EXPECT_EQ(tx.send(9).unwrap_err().into_inner(), 9); });
      thread::sleep(Duration::from_millis(20));
      { auto gone = std::move(rx); }
      sender.join();
    }
  });
}

TEST(Channel, BlockedReceiverSeesTheLastSenderGo) {
  within_seconds(20, [] {
    each_kind<int>([](auto tx, auto rx) {
      // rx is borrowed by the thread, so the join has to come before this lambda returns and
      // destroys it.
      std::thread receiver([&] { EXPECT_TRUE(rx.recv().is_err()); });
      thread::sleep(Duration::from_millis(20));
      { auto gone = std::move(tx); }
      receiver.join();
    });
  });
}

TEST(Channel, ValuesCrossThreadsInOrderForEachKind) {
  within_seconds(60, [] {
    each_kind<u64>([](auto tx, auto rx) {
      constexpr u64 COUNT = 20000;
      // The thread owns the only sender. It is destroyed when the thread ends, which closes the
      // channel and ends the loop below; a sender left here would keep that loop waiting.
      std::thread sender([tx = std::move(tx)] {
        for (u64 i = 0; i < COUNT; ++i) tx.send(i).unwrap();
      });
      u64 next = 0;
      for (u64 v : rx) {
        ASSERT_EQ(v, next);
        ++next;
      }
      EXPECT_EQ(next, COUNT);
      sender.join();
    });
  });
}

TEST(Channel, RecvTimeoutRunsOutThenStillReceives) {
  within_seconds(20, [] {
    each_kind<int>([](auto tx, auto rx) {
      // Taken before the receive starts, so the elapsed time covers the whole wait and can't come
      // out short.
      const time::Instant start = time::Instant::now();
      EXPECT_EQ(rx.recv_timeout(Duration::from_millis(30)).unwrap_err(),
                RecvTimeoutError(RecvTimeoutError::Timeout));
      EXPECT_GE(start.elapsed(), Duration::from_millis(30));
      std::thread sender([&] { tx.send(4).unwrap(); });
      EXPECT_EQ(rx.recv_timeout(Duration::from_secs(60)).unwrap(), 4);
      sender.join();
      // The deadline has passed by the time it is checked and the queue is empty. tx is still
      // alive, so the answer is Timeout and not Disconnected.
      EXPECT_EQ(rx.recv_deadline(time::Instant::now()).unwrap_err(),
                RecvTimeoutError(RecvTimeoutError::Timeout));
    });
  });
}

TEST(Channel, RendezvousHandsEachValueToAWaitingReceiver) {
  within_seconds(20, [] {
    auto [tx, rx] = sync_channel<int>(0);
    // Nobody waits to receive: a rendezvous channel is full.
    auto r = tx.try_send(1);
    ASSERT_TRUE(r.is_err());
    EXPECT_TRUE(r.error().is_full());
    // The refused 1 left nothing behind in the channel.
    EXPECT_EQ(rx.try_recv().unwrap_err(), TryRecvError(TryRecvError::Empty));

    // A send waits for the receiver.
    std::atomic<bool> returned{false};
    std::thread sender([&, tx = tx] {
      tx.send(7).unwrap();
      returned = true;
    });
    thread::sleep(Duration::from_millis(20));
    // No receive has run yet, so send(7) can't have returned, however the threads are scheduled.
    EXPECT_FALSE(returned.load());
    EXPECT_EQ(rx.recv().unwrap(), 7);
    sender.join();
    EXPECT_TRUE(returned.load());

    // A waiting receiver makes try_send succeed.
    std::thread receiver([&] { EXPECT_EQ(rx.recv().unwrap(), 8); });
    while (tx.try_send(8).is_err()) thread::yield_now();
    receiver.join();
  });
}

TEST(Channel, IterationEndsWhenEverySenderIsGone) {
  auto [tx, rx] = channel<alloc::String>();
  for (const char* s : {"x", "y", "z"}) tx.send(alloc::String::from(s)).unwrap();
  { auto gone = std::move(tx); }
  std::string seen;
  // The loop ends only because the sender was dropped above; otherwise it would wait for a fourth
  // value after "z".
  for (alloc::String s : rx) seen += std::string_view(s);
  EXPECT_EQ(seen, "xyz");
}

// A value that carries a sender of its own channel.
struct Carrier {
  int n;
  // While a value with Some here sits in the queue, it counts as a live sender of the channel that
  // holds it.
  Option<sync::mpsc::Sender<Carrier>> back;
};

TEST(Channel, QueuedValueHoldingTheLastSenderGoesWithTheReceiver) {
  within_seconds(20, [] {
    auto [tx, rx] = channel<Carrier>();
    // Some(tx) stores a copy, so once tx is dropped below, the sender inside value 1 is the last
    // one.
    tx.send(Carrier{1, Some(tx)}).unwrap();
    tx.send(Carrier{2, None}).unwrap();
    { auto gone = std::move(tx); }
    // The first value's sender keeps the channel open ...
    EXPECT_EQ(rx.try_recv().unwrap().n, 1);  // ... until it is received and dropped.
    // The temporary holding value 1 died at the end of the previous statement and took the last
    // sender along. Value 2 was queued before that and still arrives; only the receive after it
    // fails.
    EXPECT_EQ(rx.recv().unwrap().n, 2);
    EXPECT_TRUE(rx.recv().is_err());

    // Dropped with the receiver, such a value drops the last sender: outside
    // the channel's lock, or this would never return.
    auto [tx2, rx2] = channel<Carrier>();
    // The channel now holds a value that holds its own sender, so it can't close from the sending
    // side. Dropping rx2 has to destroy the queued value, which runs the sender's destructor on
    // the same channel.
    tx2.send(Carrier{3, Some(tx2)}).unwrap();
    { auto gone = std::move(tx2); }
    { auto gone = std::move(rx2); }
  });
}

}  // namespace
