// A panic in a value's move or destructor, wherever a channel runs one,
// leaves the channel usable and every value destroyed exactly once.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>
#include <thread>

#include "tests/std/sync/test_access.hpp"
#include "tests/std/thread/support.hpp"
#include "tests/support/panic_injection.hpp"
#include "vorx/std/sync/mpsc/mpsc.hpp"
#include "vorx/std/thread/current.hpp"
#include "vorx/std/thread/sleep.hpp"

namespace {
using namespace vorx;
using core::time::Duration;
using vorx_test::Counted;
using vorx_test::Injector;

// Sends, receives, a failed send after the receiver went, and the receiver
// going with values still queued: every counted operation on the way is
// made to panic once. After each panic the channel carries on; what it
// received is each value at most once, in order.
template <class Make>
void buffered_scenario(Make make) {
  const long points = vorx_test::every_injection_point([&](Injector& inj) {
    auto [tx, rx] = make();
    std::vector<int> sent;   // try_send returned Ok
    std::vector<int> maybe;  // try_send panicked: before or after the value went in
    std::vector<int> got;
    bool receive_panicked = false;
    for (int i = 1; i <= 4; ++i)
      if (inj.run([&] {
            if (tx.try_send(Counted(i)).is_ok()) sent.push_back(i);
          }))
        maybe.push_back(i);
    for (int i = 0; i < 2; ++i)
      receive_panicked |= inj.run([&] {
        auto r = rx.try_recv();
        if (r.is_ok()) got.push_back(r->value());
      });
    // Whatever panicked, the channel carries on: the rest comes out in
    // order, and a value sent now is the next one received.
    for (auto r = rx.try_recv(); r.is_ok(); r = rx.try_recv()) got.push_back(r->value());
    ASSERT_TRUE(tx.try_send(Counted(9)).is_ok());
    EXPECT_EQ(rx.try_recv().unwrap().value(), 9);
    const auto has = [](const std::vector<int>& in, int v) { return std::find(in.begin(), in.end(), v) != in.end(); };
    for (usize i = 1; i < got.size(); ++i) EXPECT_LT(got[i - 1], got[i]);
    for (int v : got) EXPECT_TRUE(has(sent, v) || has(maybe, v)) << v << " was never sent";
    // A value is lost only to a panic on its way out to the caller.
    if (!receive_panicked) {
      for (int v : sent) EXPECT_TRUE(has(got, v)) << v << " was lost";
    }

    for (int i = 11; i <= 12; ++i) ASSERT_TRUE(tx.try_send(Counted(i)).is_ok());
    inj.run([&] { auto gone = std::move(rx); });
    inj.run([&] {
      auto r = tx.try_send(Counted(10));
      ASSERT_TRUE(r.is_err());
      EXPECT_TRUE(r.error().is_disconnected());
      EXPECT_EQ(r.error().get().value(), 10);
    });
  });
  EXPECT_GT(points, 10);
}

TEST(ChannelPanics, UnboundedChannel) {
  struct Tx {
    sync::mpsc::Sender<Counted> tx;
    // The unbounded sender's send never waits: it is its own try_send.
    auto try_send(Counted v) const {
      auto r = tx.send(std::move(v));
      return std::move(r).map_err([](sync::mpsc::SendError<Counted> e) {
        return sync::mpsc::TrySendError<Counted>(sync::mpsc::TrySendErrorKind::Disconnected,
                                                 std::move(e).into_inner());
      });
    }
  };
  buffered_scenario([] {
    auto [tx, rx] = sync::mpsc::channel<Counted>();
    return std::pair<Tx, sync::mpsc::Receiver<Counted>>(Tx{std::move(tx)}, std::move(rx));
  });
}

TEST(ChannelPanics, BoundedChannel) {
  buffered_scenario([] { return sync::mpsc::sync_channel<Counted>(3); });
}

TEST(ChannelPanics, ValuesInsideTheReceiversBatchAreDestroyedWithIt) {
  // The receiver of an unbounded channel takes what is queued in one go; a
  // destructor that panics while it goes leaves none of them alive.
  vorx_test::every_injection_point(
      [](Injector& inj) {
        auto [tx, rx] = sync::mpsc::channel<Counted>();
        for (int i = 0; i < 6; ++i) tx.send(Counted(i)).unwrap();
        EXPECT_EQ(rx.recv().unwrap().value(), 0);  // the rest are in the batch now
        tx.send(Counted(6)).unwrap();              // and one in the queue
        inj.run([&] { auto gone = std::move(rx); });
      },
      vorx_test::DESTROY);
}

// A value for the rendezvous cases, with counts that several threads may
// touch: the move made in a thread that asked for it panics.
std::atomic<long> live{0};
std::atomic<long> double_destroys{0};
// The n-th move made by this thread from now panics (0: none does).
thread_local int moves_until_panic = 0;

class Token {
 public:
  explicit Token(int v) : v_(v) { ++live; }
  Token(Token&& o) noexcept(false) : v_(o.v_) {
    if (moves_until_panic != 0 && --moves_until_panic == 0)
      panic::resume_unwind(alloc::AnyBox::make(Str("injected panic")));
    o.v_ = -1;
    ++live;
  }
  ~Token() {
    if (!alive_) ++double_destroys;
    alive_ = false;
    --live;
  }
  int value() const { return v_; }

 private:
  int v_;
  bool alive_ = true;
};

class RendezvousPanics : public thread_test::QuietPanics {
 protected:
  void TearDown() override {
    EXPECT_EQ(live.load(), 0);
    EXPECT_EQ(double_destroys.load(), 0);
    QuietPanics::TearDown();
  }
};

// Waits until `who` sleeps in its parker: it is then registered as a waiter.
void until_parked(const std::atomic<const thread::Thread*>& who) {
  EXPECT_TRUE(sync_test::eventually([&] {
    const thread::Thread* t = who.load();
    return t != nullptr && thread_test::parker_state(*t) == sys::sync::thread_parking::futex::Parker::PARKED;
  }));
}

TEST_F(RendezvousPanics, MoveOutOfAWaitingSenderPanics) {
  sync_test::within_seconds(20, [] {
    auto [tx, rx] = sync::mpsc::sync_channel<Token>(0);
    std::atomic<const thread::Thread*> parked{nullptr};
    std::thread sender([&, tx = tx] {
      const thread::Thread me = thread::current();
      parked = &me;
      tx.send(Token(7)).unwrap();
      parked = nullptr;
    });
    until_parked(parked);
    // The receiver's move out of the waiting sender panics: the sender keeps
    // waiting with its value, and the next receive takes it.
    moves_until_panic = 1;
    EXPECT_TRUE(panic::catch_unwind([&] { (void)rx.try_recv(); }).is_err());
    EXPECT_EQ(rx.recv().unwrap().value(), 7);
    sender.join();
  });
}

TEST_F(RendezvousPanics, MoveIntoAWaitingReceiverPanics) {
  sync_test::within_seconds(20, [] {
    auto [tx, rx] = sync::mpsc::sync_channel<Token>(0);
    std::atomic<const thread::Thread*> parked{nullptr};
    std::thread receiver([&] {
      const thread::Thread me = thread::current();
      parked = &me;
      EXPECT_EQ(rx.recv().unwrap().value(), 8);
      parked = nullptr;
    });
    until_parked(parked);
    // The argument is made in place; the move into the waiting receiver's
    // slot panics: the receiver keeps waiting, and the next send reaches it.
    moves_until_panic = 1;
    EXPECT_TRUE(panic::catch_unwind([&] { (void)tx.try_send(Token(8)); }).is_err());
    EXPECT_EQ(moves_until_panic, 0);
    tx.send(Token(8)).unwrap();
    receiver.join();
  });
}

}  // namespace
