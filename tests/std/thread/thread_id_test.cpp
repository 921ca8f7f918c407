/*
 * Checks how thread ids are handed out, kept per thread and matched against the recorded main
 * thread. One process-wide counter holds the last id given, so it starts at 0 and the first id is
 * 1. A thread draws from it on its first current_id() call and keeps the value in a thread-local.
 * Cases that need a known counter value run in a death test's child process, so this process's
 * counter is not disturbed. The main thread's id is a global too, and its test saves and restores
 * it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <limits>
#include <thread>
#include <vector>

#include "vorx/std/thread/id/counter.hpp"
#include "vorx/std/thread/id/current_id.hpp"
#include "vorx/std/thread/id/main_thread.hpp"
#include "vorx/std/thread/id/thread_id.hpp"

namespace {
using namespace vorx;
using thread::ThreadId;

TEST(ThreadId, FirstIdIsOneAndZeroNamesNoThread) {
  // A fresh process: the re-executed test binary runs only this statement.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The && chain fixes the order, since each step moves the counter: 0 before any id, 1 for the
  // explicit one, 2 for the thread's own.
  EXPECT_EXIT(
      {
        bool ok = thread::id::COUNTER.load() == 0 && ThreadId::new_id().as_u64() == 1 &&
                  thread::current_id().as_u64() == 2;
        _exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(ThreadId::from_u64(0).is_none());
}

TEST(ThreadId, ExhaustedCounterPanicsAndHandsOutNothing) {
  // From the maximum minus one, one more id can be given, the maximum itself. The next call must
  // panic instead of wrapping to 0. Exit code 3 prints no message, so a wrong first id fails the
  // pattern.
  EXPECT_DEATH(
      {
        thread::id::COUNTER.store(std::numeric_limits<u64>::max() - 1);
        if (ThreadId::new_id().as_u64() != std::numeric_limits<u64>::max()) _exit(3);
        ThreadId::new_id();
      },
      "failed to generate unique thread ID: bitspace exhausted");
}

TEST(ThreadId, IdsAreUniqueAcrossThreads) {
  constexpr int THREADS = 8;
  constexpr int PER_THREAD = 10000;
  std::vector<std::vector<u64>> ids(THREADS);
  std::vector<std::thread> threads;
  for (int i = 0; i < THREADS; ++i)
    threads.emplace_back([&, i] {
      // The outer vector has its full size before the threads start, and each thread appends only
      // to its own inner one, so no lock is needed.
      for (int j = 0; j < PER_THREAD; ++j) ids[i].push_back(ThreadId::new_id().as_u64());
      // Each thread's own ids grow.
      EXPECT_TRUE(std::is_sorted(ids[i].begin(), ids[i].end()));
    });
  for (auto& t : threads) t.join();
  std::vector<u64> all;
  for (auto& v : ids) all.insert(all.end(), v.begin(), v.end());
  std::sort(all.begin(), all.end());
  // After sorting, equal ids would be neighbours, so finding no adjacent pair among the 80000
  // means there are no duplicates.
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
  EXPECT_NE(all.front(), 0u);
}

TEST(ThreadId, CurrentIdIsPerThreadAndStable) {
  const ThreadId mine = thread::current_id();
  EXPECT_EQ(thread::id::ID, mine.as_u64());
  EXPECT_EQ(thread::current_id(), mine);
  // Starts equal to `mine`, so the inequality below fails if the thread does not store its id.
  ThreadId other = mine;
  std::thread([&] {
    // get() only looks and assigns nothing, so it must come before current_id(), which gives the
    // thread its id.
    EXPECT_TRUE(thread::id::get().is_none());
    other = thread::current_id();
    EXPECT_EQ(thread::id::get().unwrap(), other);
  }).join();
  EXPECT_NE(other, mine);
  // The counter only grows and this thread took its id first.
  EXPECT_GT(other, mine);
  EXPECT_EQ(thread::current_id(), mine);
}

TEST(ThreadId, MainThreadIdMatchesOnlyTheRecordedThread) {
  const u64 saved = thread::MAIN_THREAD_ID.load();
  // Zero stands for no recorded main thread, so even the calling thread does not match.
  thread::MAIN_THREAD_ID.store(0);
  EXPECT_TRUE(thread::main_thread::get().is_none());
  EXPECT_FALSE(thread::main_thread::is_main(thread::current_id()));
  thread::main_thread::set(thread::current_id());
  EXPECT_TRUE(thread::main_thread::is_main(thread::current_id()));
  EXPECT_EQ(thread::main_thread::get().unwrap(), thread::current_id());
  // Starts true, so the other thread has to clear it for the check to pass.
  bool other_is_main = true;
  std::thread([&] { other_is_main = thread::main_thread::is_main(thread::current_id()); }).join();
  EXPECT_FALSE(other_is_main);
  thread::MAIN_THREAD_ID.store(saved);
}

}  // namespace
