// Long stress runs of channels: many producers, and drops of either end at
// any moment, counting that each value sent is received or destroyed
// exactly once.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/std/sync/mpsc/support.hpp"
#include "tests/std/sync/test_access.hpp"
#include "vorx/std/sync/mpsc/mpsc.hpp"
#include "vorx/std/thread/sleep.hpp"

namespace {
using namespace vorx;
using channel_test::each_kind;
using core::time::Duration;

TEST(ChannelStress, SeveralProducersEveryValueExactlyOnceInEachProducersOrder) {
  sync_test::within_seconds(600, [] {
    each_kind<u64>([](auto tx, auto rx) {
      constexpr u64 PRODUCERS = 6;
      constexpr u64 PER_PRODUCER = 200000;
      std::vector<std::thread> producers;
      for (u64 p = 0; p < PRODUCERS; ++p)
        producers.emplace_back([tx, p] {
          for (u64 i = 0; i < PER_PRODUCER; ++i) tx.send(p << 32 | i).unwrap();
        });
      { auto gone = std::move(tx); }
      std::vector<u64> next(PRODUCERS, 0);
      u64 total = 0;
      // Timed receives mixed with plain ones: a timeout never eats a value.
      for (;;) {
        auto r = rx.recv_timeout(Duration::from_micros(total % 3));
        if (r.is_err()) {
          if (r.error().is_disconnected()) break;
          continue;
        }
        const u64 p = *r >> 32;
        ASSERT_LT(p, PRODUCERS);
        ASSERT_EQ(*r & 0xFFFFFFFF, next[p]);
        ++next[p];
        ++total;
      }
      for (std::thread& t : producers) t.join();
      EXPECT_EQ(total, PRODUCERS * PER_PRODUCER);
      for (u64 p = 0; p < PRODUCERS; ++p) EXPECT_EQ(next[p], PER_PRODUCER);
    }, {0, 1, 64});
  });
}

// Counts of a value type shared by all threads.
std::atomic<long> alive{0};
std::atomic<long> made{0};

struct Tracked {
  explicit Tracked(int v) : v(v) {
    ++alive;
    ++made;
  }
  Tracked(Tracked&& o) noexcept : v(o.v) {
    o.v = -1;
    ++alive;
  }
  Tracked& operator=(Tracked&&) = delete;
  ~Tracked() { --alive; }
  int v;
};

TEST(ChannelStress, DroppingEitherEndMidStreamLosesAndDuplicatesNothing) {
  sync_test::within_seconds(600, [] {
    for (int round = 0; round < 300; ++round) {
      each_kind<Tracked>([round](auto tx, auto rx) {
        constexpr int PRODUCERS = 3;
        std::atomic<long> sent{0};
        std::atomic<long> refused{0};
        long received = 0;
        std::vector<std::thread> producers;
        for (int p = 0; p < PRODUCERS; ++p)
          producers.emplace_back([&sent, &refused, tx] {
            for (int i = 0; i < 2000; ++i) {
              auto r = tx.send(Tracked(i));
              if (r.is_err()) {
                // The value comes back whole.
                EXPECT_EQ(std::move(r.error()).into_inner().v, i);
                ++refused;
                return;
              }
              ++sent;
            }
          });
        { auto gone = std::move(tx); }
        // The receiver goes after a number of values that changes each
        // round, with values still queued and senders still sending.
        const long stop_after = (round * 97) % 3000;
        for (;;) {
          if (received == stop_after) break;
          auto r = rx.recv();
          if (r.is_err()) break;
          ++received;
        }
        { auto gone = std::move(rx); }
        for (std::thread& t : producers) t.join();
        EXPECT_LE(received, sent.load());
        EXPECT_EQ(alive.load(), 0) << "a value outlived both ends, or was destroyed twice";
        EXPECT_EQ(made.load(), sent.load() + refused.load());
        made = 0;
      }, {0, 1, 64});
    }
  });
}

}  // namespace
