// The guard map of the stack overflow guard: entries per thread, replaced
// and removed by their thread, found by the signal handler's lookup.
#include "vorx/std/sys/pal/unix/stack_overflow/thread_info.hpp"

#include <pthread.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string_view>
#include <vector>

namespace {

namespace ti = vorx::sys::pal::unix::stack_overflow::thread_info;
using vorx::usize;

// The caller must not hold the spin word, and no other thread may be using the map: the exchange
// is tried once, not in a loop. The result is built before unlock is destroyed, so the lookup runs
// wholly under the lock.
ti::Hit lookup(usize token, usize addr) {
  usize expected = 0;
  EXPECT_TRUE(ti::THREAD_INFO_SPIN.compare_exchange_strong(expected, 1));
  ti::UnlockOnDrop unlock;
  return ti::lookup_locked(token, addr);
}

TEST(ThreadInfo, AnEntryCoversExactlyItsGuardRange) {
  const usize me = ti::current_token();
  // The range is half open: 0x10000 and 0x10fff are inside, 0x11000 is not.
  ti::set_current_info({0x10000, 0x11000}, vorx::core::None);
  EXPECT_FALSE(lookup(me, 0xffff).found);
  EXPECT_TRUE(lookup(me, 0x10000).found);
  EXPECT_TRUE(lookup(me, 0x10fff).found);
  EXPECT_FALSE(lookup(me, 0x11000).found);
  // Another token does not see this thread's range.
  EXPECT_FALSE(lookup(me + 8, 0x10000).found);

  // Registering again replaces the entry.
  ti::set_current_info({0x20000, 0x21000}, vorx::core::None);
  EXPECT_FALSE(lookup(me, 0x10000).found);
  EXPECT_TRUE(lookup(me, 0x20000).found);

  ti::remove_current_info();
  EXPECT_FALSE(lookup(me, 0x20000).found);
  ti::remove_current_info();  // nothing left: no effect
  // Every path, the removal with nothing to remove included, must leave the spin word free.
  EXPECT_EQ(ti::THREAD_INFO_SPIN.load(), 0u);
}

// The resolver takes no arguments, so the test passes it the start of the range through this
// global.
vorx::usize g_resolved_start = 0;
ti::GuardRange resolved() noexcept { return {g_resolved_start, g_resolved_start + 0x1000}; }

TEST(ThreadInfo, TheInitialThreadHasARecordOfItsOwnWithTheDeferredRange) {
  const usize me = ti::current_token();
  ti::set_initial_thread_info();
  g_resolved_start = 0x40000;
  ti::Hit hit;
  {
    usize expected = 0;
    // Taken by hand because the helper passes no resolver. The helper cannot be called inside this
    // block, as its own exchange would fail on the held word.
    ASSERT_TRUE(ti::THREAD_INFO_SPIN.compare_exchange_strong(expected, 1));
    ti::UnlockOnDrop unlock;
    hit = ti::lookup_locked(me, 0x40800, &resolved);
    // Nothing until the handler resolves the range, and only for this token.
    EXPECT_FALSE(ti::lookup_locked(me, 0x40800).found);
    EXPECT_FALSE(ti::lookup_locked(me + 8, 0x40800, &resolved).found);
    // The resolved range is 0x40000 up to but not including 0x41000.
    EXPECT_FALSE(ti::lookup_locked(me, 0x41000, &resolved).found);
  }
  ASSERT_TRUE(hit.found);
  ASSERT_TRUE(hit.has_name);
  EXPECT_EQ(std::string_view(hit.name.data(), hit.name.size()), "main");
  EXPECT_EQ(hit.tid, static_cast<vorx::u64>(gettid()));

  // An entry of the map for the same thread comes first.
  ti::set_current_info({0x50000, 0x51000}, vorx::core::Some(vorx::Str("again")));
  // The helper gives no resolver, so this hit can only come from the map entry.
  EXPECT_TRUE(lookup(me, 0x50000).found);
  ti::remove_current_info();
  EXPECT_FALSE(lookup(me, 0x50000).found);
  EXPECT_EQ(ti::THREAD_INFO_SPIN.load(), 0u);
}

TEST(ThreadInfo, ManyThreadsKeepTheirOwnEntries) {
  constexpr int THREADS = 16;
  struct Slot {
    usize token = 0;
    usize base = 0;
  };
  // Sized up front, so the slot pointers handed to the threads stay valid.
  std::vector<Slot> slots(THREADS);
  std::atomic<int> registered{0};
  std::atomic<bool> release{false};
  std::vector<pthread_t> threads(THREADS);
  struct Arg {
    Slot* slot;
    std::atomic<int>* registered;
    std::atomic<bool>* release;
  };
  std::vector<Arg> args;
  // Filled completely before the first thread starts, because growth of the vector would move
  // elements the threads already point to.
  for (int i = 0; i < THREADS; ++i) args.push_back({&slots[i], &registered, &release});
  for (int i = 0; i < THREADS; ++i) {
    // Bases lie 0x10000 apart and ranges are 0x1000 long, so none overlap; thread 3 gets 0x130000
    // to 0x131000.
    slots[i].base = 0x100000 + static_cast<usize>(i) * 0x10000;
    pthread_create(
        &threads[i], nullptr,
        [](void* p) -> void* {
          Arg& a = *static_cast<Arg*>(p);
          a.slot->token = ti::current_token();
          ti::set_current_info({a.slot->base, a.slot->base + 0x1000}, vorx::core::None);
          // Comes after the token is stored and the entry is set, so once the main thread counts
          // 16 it can read every slot.
          a.registered->fetch_add(1);
          // Keeps the entry registered during the lookups, and keeps this thread off the spin word
          // that the helper tries only once.
          while (!a.release->load()) {
          }
          ti::remove_current_info();
          return nullptr;
        },
        &args[i]);
  }
  while (registered.load() != THREADS) {
  }
  for (int i = 0; i < THREADS; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(lookup(slots[i].token, slots[i].base).found);
    // Each thread's range belongs to it alone.
    EXPECT_FALSE(lookup(slots[(i + 1) % THREADS].token, slots[i].base).found);
    const ti::Hit hit = lookup(slots[i].token, slots[i].base);
    // Registered without a name, yet the entry still carries the thread's id.
    EXPECT_FALSE(hit.has_name);
    EXPECT_GT(hit.tid, 0u);
  }
  release.store(true);
  // Joining first ensures that all removals are finished and the spin word is free before the last
  // lookups.
  for (pthread_t t : threads) pthread_join(t, nullptr);
  for (int i = 0; i < THREADS; ++i) EXPECT_FALSE(lookup(slots[i].token, slots[i].base).found);
}

}  // namespace
