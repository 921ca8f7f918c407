// Long stress runs of spawning, scopes and parking: exact counts, and a
// watchdog for lost wake-ups.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "tests/std/sync/test_access.hpp"
#include "vorx/std/thread/current.hpp"
#include "vorx/std/thread/park.hpp"
#include "vorx/std/thread/spawn/spawn.hpp"

namespace {
using namespace vorx;
using sync_test::within_seconds;

TEST(ThreadsLong, ManyScopesOfManyThreads) {
  within_seconds(600, [] {
    // Each round gets fresh counters, so a write lost in one round cannot be hidden by an earlier
    // one.
    for (int round = 0; round < 300; ++round) {
      std::atomic<int> sum{0};
      int slots[16] = {};
      // The plain ints need no lock: each thread writes its own slot, and the scope joins its
      // threads before it returns. That join also makes the relaxed additions visible, so the sum
      // is 0 + 1 + ... + 15 = 120.
      thread::scope([&](thread::Scope& s) {
        for (int i = 0; i < 16; ++i)
          s.spawn([&, i] {
            slots[i] = i;
            sum.fetch_add(i, std::memory_order_relaxed);
          });
      });
      ASSERT_EQ(sum.load(), 120);
      for (int i = 0; i < 16; ++i) ASSERT_EQ(slots[i], i);
    }
  });
}

TEST(ThreadsLong, SpawnAndJoinThousands) {
  within_seconds(600, [] {
    long total = 0;
    for (int batch = 0; batch < 100; ++batch) {
      std::vector<thread::JoinHandle<int>> handles;
      for (int i = 0; i < 50; ++i) handles.push_back(thread::spawn([i] { return i; }));
      // Each batch adds 0 + 1 + ... + 49 = 1225, which makes 122500 over 100 batches.
      for (auto& h : handles) total += h.join().unwrap();
    }
    EXPECT_EQ(total, 100L * (49 * 50 / 2));
  });
}

TEST(ThreadsLong, ManyUnparkersOneParkerLosesNoWakeUp) {
  constexpr int PRODUCERS = 8;
  constexpr int EACH = 100000;
  within_seconds(600, [] {
    std::atomic<int> done{0};
    const thread::Thread consumer = thread::current();
    std::vector<thread::JoinHandle<void>> producers;
    for (int p = 0; p < PRODUCERS; ++p)
      producers.push_back(thread::spawn([&] {
        for (int i = 0; i < EACH; ++i) {
          // The count must rise before the unpark. In the other order the consumer could use up
          // the last token, still read an old count and park again with nobody left to wake it.
          done.fetch_add(1, std::memory_order_release);
          consumer.unpark();
        }
      }));
    while (done.load(std::memory_order_acquire) != PRODUCERS * EACH) thread::park();
    // Joining first means no unpark can arrive after the drain below.
    for (auto& h : producers) ASSERT_TRUE(h.join().is_ok());
    thread::park_timeout(core::time::Duration::ZERO);  // the token a late unpark left
  });
}

TEST(ThreadsLong, TokenOnlyHandOffs) {
  constexpr int ROUNDS = 500000;
  within_seconds(600, [] {
    thread::park_timeout(core::time::Duration::ZERO);  // no token left from before
    int value = 0;
    const thread::Thread main = thread::current();
    auto partner = thread::spawn([&] {
      for (int i = 0; i < ROUNDS; ++i) {
        // There is no loop around park here: the token alone says whose turn it is and orders the
        // accesses to the plain int. In round 0 main writes 1, the partner answers 2, and in round
        // 1 they exchange 3 and 4.
        thread::park();
        ASSERT_EQ(value, 2 * i + 1);
        value = 2 * i + 2;
        main.unpark();
      }
    });
    for (int i = 0; i < ROUNDS; ++i) {
      value = 2 * i + 1;
      partner.thread().unpark();
      thread::park();
      ASSERT_EQ(value, 2 * i + 2);
    }
    EXPECT_TRUE(partner.join().is_ok());
  });
}

}  // namespace
