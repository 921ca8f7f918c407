// Parking and unparking: the token, the parker word's states, timeouts and
// hand-offs between threads.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/std/sync/test_access.hpp"
#include "tests/std/thread/support.hpp"
#include "vorx/std/thread/current.hpp"
#include "vorx/std/thread/park.hpp"
#include "vorx/std/thread/sleep.hpp"
#include "vorx/std/time/instant.hpp"

namespace {
using namespace vorx;
using core::time::Duration;
using sync_test::eventually;
using sync_test::within_seconds;
using sys::sync::thread_parking::futex::Parker;
using thread::Thread;
using thread_test::parker_state;

TEST(Park, UnparkBeforeParkReturnsAtOnceAndTokensDoNotAddUp) {
  const Thread me = thread::current();
  EXPECT_EQ(parker_state(me), Parker::EMPTY);
  me.unpark();
  me.unpark();
  EXPECT_EQ(parker_state(me), Parker::NOTIFIED);
  thread::park();  // takes the one token
  EXPECT_EQ(parker_state(me), Parker::EMPTY);

  // The second park blocks until somebody unparks.
  std::atomic<bool> unparked{false};
  within_seconds(10, [&] {
    std::thread waker([&] {
      EXPECT_TRUE(eventually([&] { return parker_state(me) == Parker::PARKED; }));
      unparked = true;
      me.unpark();
    });
    thread::park();
    EXPECT_TRUE(unparked.load());
    waker.join();
  });
  EXPECT_EQ(parker_state(me), Parker::EMPTY);
}

TEST(Park, TimeoutReturnsWithTheParkerEmpty) {
  const Thread me = thread::current();
  const time::Instant start = time::Instant::now();
  thread::park_timeout(Duration::from_millis(20));
  EXPECT_GE(start.elapsed(), Duration::from_millis(20));
  EXPECT_EQ(parker_state(me), Parker::EMPTY);
  thread::park_timeout_ms(1);
  EXPECT_EQ(parker_state(me), Parker::EMPTY);

  // A token already there: no wait at all.
  me.unpark();
  thread::park_timeout(Duration::from_secs(3600));
  EXPECT_EQ(parker_state(me), Parker::EMPTY);
}

TEST(Park, TokenArrivingDuringATimedWaitIsConsumed) {
  const Thread me = thread::current();
  within_seconds(10, [&] {
    std::thread waker([&] {
      EXPECT_TRUE(eventually([&] { return parker_state(me) == Parker::PARKED; }));
      me.unpark();
    });
    thread::park_timeout(Duration::from_secs(3600));
    waker.join();
  });
  EXPECT_EQ(parker_state(me), Parker::EMPTY);
}

TEST(Park, UnparkPublishesWhatCameBefore) {
  // A plain value handed back and forth many times with nothing but the
  // token: each side unparks the other once and parks once per round, so
  // each park returns on the other's unpark (this parker never returns
  // without a token), and must see what was written before that unpark. A
  // lost wake-up would hang, and the watchdog ends the test.
  constexpr int ROUNDS = 20000;
  thread::park_timeout(Duration::ZERO);  // no token left from before
  int value = 0;
  within_seconds(60, [&] {
    const Thread main = thread::current();
    Option<Thread> other;
    std::atomic<bool> ready{false};
    std::thread partner([&] {
      other = Some(thread::current());
      ready.store(true, std::memory_order_release);
      for (int i = 0; i < ROUNDS; ++i) {
        thread::park();
        ASSERT_EQ(value, 2 * i + 1);
        value = 2 * i + 2;
        main.unpark();
      }
    });
    while (!ready.load(std::memory_order_acquire)) thread::yield_now();
    for (int i = 0; i < ROUNDS; ++i) {
      value = 2 * i + 1;
      other->unpark();
      thread::park();
      ASSERT_EQ(value, 2 * i + 2);
    }
    partner.join();
  });
}

}  // namespace
