#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/std/sync/test_access.hpp"
#include "vorx/std/sync/nonpoison/rwlock.hpp"
#include "vorx/std/sys/sync/futex_rwlock.hpp"

namespace {
using namespace vorx;
using sync_test::Access;
using sync_test::eventually;
using sync_test::is_sleeping;
using SysRwLock = sys::sync::rwlock::futex::RwLock;

constexpr u32 WRITE_LOCKED = 0x3FFFFFFF;
constexpr u32 READERS_WAITING = 0x40000000;
constexpr u32 WRITERS_WAITING = 0x80000000;

TEST(FutexRwLock, WordCountsReadersAndMarksTheWriter) {
  SysRwLock l;
  l.read();
  l.read();
  EXPECT_EQ(Access::state(l).load(), 2u);
  EXPECT_FALSE(l.try_write());
  l.read_unlock();
  l.read_unlock();
  EXPECT_EQ(Access::state(l).load(), 0u);
  l.write();
  EXPECT_EQ(Access::state(l).load(), WRITE_LOCKED);
  EXPECT_FALSE(l.try_read());
  EXPECT_FALSE(l.try_write());
  l.write_unlock();
  EXPECT_EQ(Access::state(l).load(), 0u);
  EXPECT_EQ(Access::writer_wake_seq(l).load(), 0u);
}

TEST(FutexRwLock, ReaderCountStopsOneBelowTheWriteLockedValue) {
  SysRwLock l;
  Access::state(l).store(0x3FFFFFFD);
  l.read();
  EXPECT_EQ(Access::state(l).load(), 0x3FFFFFFEu);
  EXPECT_FALSE(l.try_read());
  EXPECT_DEATH(l.read(), "too many active read locks on RwLock");
}

TEST(FutexRwLock, WakeWithLockHeldIsAnInvariantViolation) {
  SysRwLock l;
  EXPECT_DEATH(l.wake_writer_or_readers(WRITERS_WAITING | 1), "assertion failed: is_unlocked\\(state\\)");
}

// wake_writer_or_readers with nobody actually asleep: which word moves, and
// what the state becomes. `word` is the state at the call, `given` what the
// releasing thread passed (they differ when a waiter set its bit meanwhile).
TEST(FutexRwLock, WakeWriterOrReadersTransitions) {
  struct Case {
    int line;
    u32 word;
    u32 given;
    u32 state_after;
    u32 seq_after;
  };
  const Case cases[] = {
      // Only writers wait: the bit goes, one writer is woken.
      {__LINE__, WRITERS_WAITING, WRITERS_WAITING, 0, 1},
      // Both wait, no writer asleep to take the wake: the readers go instead.
      {__LINE__, READERS_WAITING | WRITERS_WAITING, READERS_WAITING | WRITERS_WAITING, 0, 1},
      // Only readers wait: all are woken, the writer word stays.
      {__LINE__, READERS_WAITING, READERS_WAITING, 0, 0},
      // A reader set its bit after the release: handled as "both wait".
      {__LINE__, READERS_WAITING | WRITERS_WAITING, WRITERS_WAITING, 0, 1},
      // The lock was taken again meanwhile: its holder wakes on release.
      {__LINE__, READERS_WAITING | WRITERS_WAITING | 1, READERS_WAITING | WRITERS_WAITING,
       READERS_WAITING | WRITERS_WAITING | 1, 0},
      {__LINE__, WRITE_LOCKED | WRITERS_WAITING, WRITERS_WAITING, WRITE_LOCKED | WRITERS_WAITING, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    SysRwLock l;
    Access::state(l).store(c.word);
    l.wake_writer_or_readers(c.given);
    EXPECT_EQ(Access::state(l).load(), c.state_after);
    EXPECT_EQ(Access::writer_wake_seq(l).load(), c.seq_after);
  }
}

TEST(FutexRwLock, WaitingWriterKeepsNewReadersOutUntilItHasHadItsTurn) {
  SysRwLock l;
  l.read();  // the first reader: this thread

  std::atomic<int> step{0};
  std::atomic<int> writer_got_at{0}, reader_got_at{0};
  std::atomic<pid_t> writer_tid{0}, reader_tid{0};
  std::atomic<bool> writer_release{false};

  std::thread writer([&] {
    writer_tid = sync_test::gettid_now();
    l.write();
    writer_got_at = ++step;
    while (!writer_release) std::this_thread::yield();
    l.write_unlock();
  });
  ASSERT_TRUE(eventually([&] {
    return Access::state(l).load() == (WRITERS_WAITING | 1) && writer_tid != 0 &&
           is_sleeping(writer_tid);
  }));

  std::thread reader([&] {
    reader_tid = sync_test::gettid_now();
    l.read();
    reader_got_at = ++step;
    l.read_unlock();
  });
  // The new reader does not get in: it marks itself waiting and sleeps.
  ASSERT_TRUE(eventually([&] {
    return Access::state(l).load() == (READERS_WAITING | WRITERS_WAITING | 1) && reader_tid != 0 &&
           is_sleeping(reader_tid);
  }));

  // The last reader leaves: the writer is woken, the reader stays asleep.
  l.read_unlock();
  ASSERT_TRUE(eventually([&] { return writer_got_at.load() != 0; }));
  EXPECT_EQ(writer_got_at.load(), 1);
  EXPECT_EQ(reader_got_at.load(), 0);
  // The writer that slept keeps the writers bit; the readers bit remains.
  EXPECT_EQ(Access::state(l).load(), READERS_WAITING | WRITERS_WAITING | WRITE_LOCKED);
  EXPECT_EQ(Access::writer_wake_seq(l).load(), 1u);

  // The writer leaves: no writer sleeps, so the readers are woken.
  writer_release = true;
  writer.join();
  reader.join();
  EXPECT_EQ(reader_got_at.load(), 2);
  EXPECT_EQ(Access::state(l).load(), 0u);
}

TEST(FutexRwLock, ReadersAndWritersStress) {
  // Writers move two fields together; readers must never see them apart.
  constexpr int THREADS = 8;
  constexpr int ITERATIONS = 20000;
  SysRwLock l;
  long a = 0, b = 0;
  std::atomic<long> torn{0}, reads{0};
  sync_test::within_seconds(120, [&] {
    std::vector<std::thread> threads;
    for (int i = 0; i < THREADS; ++i)
      threads.emplace_back([&, i] {
        for (int j = 0; j < ITERATIONS; ++j) {
          if ((j + i) % 4 == 0) {
            l.write();
            ++a;
            ++b;
            l.write_unlock();
          } else {
            l.read();
            if (a != b) ++torn;
            ++reads;
            l.read_unlock();
          }
        }
      });
    for (auto& t : threads) t.join();
  });
  long writes = 0;
  for (int i = 0; i < THREADS; ++i)
    for (int j = 0; j < ITERATIONS; ++j) writes += (j + i) % 4 == 0;
  EXPECT_EQ(a, writes);
  EXPECT_EQ(b, writes);
  EXPECT_EQ(reads.load(), long{THREADS} * ITERATIONS - writes);
  EXPECT_EQ(torn.load(), 0);
  EXPECT_EQ(Access::state(l).load(), 0u);
}

TEST(NonpoisonRwLock, GuardsGiveSharedAndExclusiveAccess) {
  sync::nonpoison::RwLock<int> l{1};
  {
    auto r1 = l.read();
    auto r2 = l.try_read();
    ASSERT_TRUE(r2.is_ok());
    EXPECT_EQ(*r1 + **r2, 2);
    EXPECT_TRUE(l.try_write().is_err());
  }
  {
    auto w = l.write();
    *w = 5;
    EXPECT_TRUE(l.try_read().is_err());
  }
  EXPECT_EQ(*l.read(), 5);
  EXPECT_EQ(Access::state(Access::inner(l)).load(), 0u);
}

constinit sync::nonpoison::RwLock<int> STATIC_RWLOCK{3};
static_assert(std::is_trivially_destructible_v<sync::nonpoison::RwLock<int>>);
static_assert(sizeof(SysRwLock) == 8);

TEST(NonpoisonRwLock, ConstantInitialisedStatic) { EXPECT_EQ(*STATIC_RWLOCK.read(), 3); }

}  // namespace
