/*
 * Runs Barrier with parties of zero, one and six threads, and checks that leaders add up to one
 * per round and that nobody gets through before the whole party has arrived.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/std/sync/test_access.hpp"
#include "vorx/std/sync/barrier.hpp"

namespace {
using namespace vorx;
using sync::Barrier;

TEST(Barrier, PartyOfZeroOrOneNeverBlocks) {
  for (usize n : {usize{0}, usize{1}}) {
    SCOPED_TRACE(n);
    Barrier b(n);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(b.wait().is_leader());
  }
}

TEST(Barrier, EachRoundReleasesTogetherWithOneLeader) {
  constexpr int THREADS = 6;
  constexpr int ROUNDS = 500;
  Barrier b(THREADS);
  std::atomic<int> leaders{0};
  // One count per round, raised before wait(), so a value other than 6 after it means an early
  // release.
  std::atomic<int> arrived[ROUNDS] = {};
  std::atomic<int> early{0};
  sync_test::within_seconds(120, [&] {
    std::vector<std::thread> threads;
    for (int i = 0; i < THREADS; ++i)
      threads.emplace_back([&] {
        for (int r = 0; r < ROUNDS; ++r) {
          ++arrived[r];
          if (b.wait().is_leader()) ++leaders;
          // Nobody leaves a round before all have arrived in it.
          if (arrived[r].load() != THREADS) ++early;
        }
      });
    for (auto& t : threads) t.join();
  });
  EXPECT_EQ(leaders.load(), ROUNDS);
  EXPECT_EQ(early.load(), 0);
}

}  // namespace
