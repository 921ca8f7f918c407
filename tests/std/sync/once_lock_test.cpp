/*
 * Drives OnceLock and LazyLock through the ways a cell can be filled, left empty, emptied or
 * destroyed: by racing threads, by an initialiser that returns an error, and by one that throws.
 * Results are checked from outside through get() and, in several tests, from inside through the
 * state word that Access reads out of the cell's inner Once. Tracked and Pinned count in static
 * members shared between tests, so each test that uses them resets its counter before it builds a
 * cell.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/std/sync/test_access.hpp"
#include "tests/support/panic_injection.hpp"
#include "vorx/std/panicking/panic_count.hpp"
#include "vorx/std/sync/lazy_lock.hpp"
#include "vorx/std/sync/once_lock.hpp"

namespace {
using namespace vorx;
using sync::LazyLock;
using sync::OnceLock;
using sync_test::Access;

constexpr u32 COMPLETE = 0, POISONED = 2, INCOMPLETE = 3;

struct Unwind {};
// The count goes up before the throw because a C++ throw alone does not make this thread count as
// panicking. Each call needs one matching decrease, which unwind_out_of() makes in its catch.
[[noreturn]] void raise() {
  panicking::panic_count::increase(false);
  throw Unwind{};
}
template <class F>
void unwind_out_of(F f) {
  try {
    f();
  } catch (const Unwind&) {
    panicking::panic_count::decrease();
  }
}

// Counts live instances, to see that each cell destroys exactly what it holds.
struct Tracked {
  static inline int live = 0;
  int value;
  explicit Tracked(int v) : value(v) { ++live; }
  // Declaring a copy constructor suppresses the implicit move, so std::move on a Tracked also
  // lands here. The source keeps counting as live until its own destructor runs.
  Tracked(const Tracked& o) : value(o.value) { ++live; }
  ~Tracked() { --live; }
};

// Neither copyable nor movable: a cell can hold it only by building it in
// its slot from the prvalue its initialiser returns.
struct Pinned {
  int value;
  explicit Pinned(int v) : value(v) {}
  Pinned(const Pinned&) = delete;
  Pinned& operator=(const Pinned&) = delete;
  // A total of 1 after a cell's scope means one object existed in all; a temporary on the way to
  // the slot would make it 2.
  ~Pinned() { ++dropped; }
  static inline int dropped = 0;
};

TEST(OnceLock, GetOrInitFillsOnceAcrossThreads) {
  constexpr int THREADS = 8;
  OnceLock<int> cell;
  EXPECT_TRUE(cell.get().is_none());
  std::atomic<int> runs{0};
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < THREADS; ++i)
    threads.emplace_back([&, i] {
      const int& v = cell.get_or_init([&] {
        ++runs;
        return 100 + i;
      });
      // Which thread wins is unknown, so any value from 100 to 107 is accepted. Comparing
      // addresses shows that each caller got a reference to the cell's own slot rather than to a
      // copy.
      if (v < 100 || v >= 100 + THREADS || &v != &*cell.get()) ++wrong;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(runs.load(), 1);
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(Access::word(Access::inner(cell)).load(), COMPLETE);
}

TEST(OnceLock, FailedInitialiserLeavesItEmptyAndTheNextOneRuns) {
  OnceLock<int> cell;
  auto first = cell.get_or_try_init([]() -> Result<int, int> { return Err(7); });
  ASSERT_TRUE(first.is_err());
  EXPECT_EQ(first.error(), 7);
  EXPECT_TRUE(cell.get().is_none());
  // The failure is recorded in the word as poison, yet for the cell that means only "empty": the
  // next call runs its initialiser and fills the slot.
  EXPECT_EQ(Access::word(Access::inner(cell)).load(), POISONED);
  auto second = cell.get_or_try_init([]() -> Result<int, int> { return Ok(3); });
  ASSERT_TRUE(second.is_ok());
  EXPECT_EQ(*second, 3);
  auto third = cell.get_or_try_init([]() -> Result<int, int> { return Err(9); });
  ASSERT_TRUE(third.is_ok());  // filled: the initialiser does not run
  EXPECT_EQ(*third, 3);
}

TEST(OnceLock, PanickingInitialiserLeavesItEmptyForTheNextCaller) {
  OnceLock<int> cell;
  // The lambda names its return type because it has no return statement to deduce int from.
  unwind_out_of([&] { cell.get_or_init([]() -> int { raise(); }); });
  EXPECT_TRUE(cell.get().is_none());
  EXPECT_EQ(cell.get_or_init([] { return 5; }), 5);
}

TEST(OnceLock, SetAndTryInsertNeverReplace) {
  OnceLock<int> cell;
  EXPECT_TRUE(cell.set(1).is_ok());
  // A refused set() hands the rejected value back as the error, so 2 is not lost.
  auto again = cell.set(2);
  ASSERT_TRUE(again.is_err());
  EXPECT_EQ(again.error(), 2);
  auto inserted = cell.try_insert(3);
  ASSERT_TRUE(inserted.is_err());
  // The error is a pair: the value already stored comes first, the refused one second.
  EXPECT_EQ(inserted.error().first, 1);
  EXPECT_EQ(inserted.error().second, 3);
  OnceLock<int> empty;
  auto fresh = empty.try_insert(4);
  ASSERT_TRUE(fresh.is_ok());
  // On success the result refers to the slot itself, hence the equal addresses.
  EXPECT_EQ(&*fresh, &*empty.get());
}

TEST(OnceLock, TakeEmptiesAndDestructionDropsExactlyTheValue) {
  Tracked::live = 0;
  {
    OnceLock<Tracked> cell;
    cell.get_or_init([] { return Tracked(1); });
    EXPECT_EQ(Tracked::live, 1);
    Option<Tracked> taken = cell.take();
    ASSERT_TRUE(taken.is_some());
    EXPECT_EQ(taken->value, 1);
    EXPECT_TRUE(cell.get().is_none());
    // Taking resets the word to its starting value, not to the poisoned one, so the cell can be
    // filled again as if new.
    EXPECT_EQ(Access::word(Access::inner(cell)).load(), INCOMPLETE);
    cell.get_or_init([] { return Tracked(2); });
    // The two are `taken`, holding 1, and the refilled cell, holding 2. Had take() not destroyed
    // the moved-from object in the slot, the count would be 3.
    EXPECT_EQ(Tracked::live, 2);
  }
  EXPECT_EQ(Tracked::live, 0);
  {
    // Neither cell ever holds a Tracked. A destructor run on either empty slot would bring the
    // count to -1.
    OnceLock<Tracked> never_filled;
    OnceLock<Tracked> failed;
    unwind_out_of([&] { failed.get_or_init([]() -> Tracked { raise(); }); });
  }
  EXPECT_EQ(Tracked::live, 0);
}

// The stored 1 is the word's value while an initialiser runs. Tracked matters here: OnceLock<int>
// is trivially destructible, so its destructor could not look at the word. The death test runs in
// a child process, which leaves this process unaffected.
TEST(OnceLock, DestroyingOneThatIsRunningIsUnreachable) {
  EXPECT_DEATH(
      {
        alignas(OnceLock<Tracked>) unsigned char storage[sizeof(OnceLock<Tracked>)];
        auto* cell = new (storage) OnceLock<Tracked>;
        Access::word(Access::inner(*cell)).store(1);
        cell->~OnceLock();
      },
      "internal error: entered unreachable code: invalid Once state");
}

TEST(OnceLock, BuildsTheValueInItsSlot) {
  Pinned::dropped = 0;
  {
    OnceLock<Pinned> cell;
    EXPECT_EQ(cell.get_or_init([] { return Pinned(4); }).value, 4);
    EXPECT_EQ(Pinned::dropped, 0);
  }
  EXPECT_EQ(Pinned::dropped, 1);
}

TEST(OnceLock, PanicWhileFillingLeavesItEmptyAndLeaksNothing) {
  using vorx_test::Counted;
  const long points = vorx_test::every_injection_point([](vorx_test::Injector& inj) {
    OnceLock<Counted> cell;
    const bool panicked = inj.run([&] { cell.get_or_init([] { return Counted(1); }); });
    // Filling is all or nothing: the cell is empty if the run panicked and holds its value if it
    // did not.
    EXPECT_EQ(cell.get().is_none(), panicked);
    if (panicked) {
      // The retry shows that a panic during construction does not block the next caller.
      EXPECT_EQ(cell.get_or_init([] { return Counted(2); }).value(), 2);
    }
  });
  EXPECT_EQ(points, 1);  // the construction alone: no move into the slot
}

TEST(OnceLock, PanicWhileFillingFromAResultLeavesItEmptyAndLeaksNothing) {
  using vorx_test::Counted;
  vorx_test::every_injection_point([](vorx_test::Injector& inj) {
    OnceLock<Counted> cell;
    const bool panicked = inj.run([&] {
      // The value passes through Ok and Result before it reaches the slot, so a panic can strike
      // while it is still outside the cell.
      EXPECT_EQ(cell.get_or_try_init([] { return Result<Counted, int>(Ok(Counted(1))); }).unwrap().value(), 1);
    });
    EXPECT_EQ(cell.get().is_none(), panicked);
  });
}

TEST(OnceLock, PanicWhileTakingDestroysNothingTwice) {
  using vorx_test::Counted;
  vorx_test::every_injection_point([](vorx_test::Injector& inj) {
    OnceLock<Counted> cell;
    // The fill stays outside inj.run(), which covers only the take.
    cell.get_or_init([] { return Counted(1); });
    bool taken = false;
    const bool panicked = inj.run([&] { taken = cell.take().is_some(); });
    EXPECT_TRUE(panicked || taken);
    // A move that panicked leaves the value in the cell; a panic after it,
    // an empty cell.
    if (cell.get().is_some()) {
      EXPECT_EQ(cell.get()->value(), 1);
    }
  });
}

TEST(OnceLock, WaitBlocksUntilAnotherThreadFillsIt) {
  OnceLock<int> cell;
  std::atomic<pid_t> tid{0};
  int seen = 0;
  std::thread waiter([&] {
    // The id is published before the wait, so that the main thread can tell when this thread is
    // asleep.
    tid = sync_test::gettid_now();
    seen = cell.wait();
  });
  // Setting the value before the waiter sleeps would let wait() return at once, and the wake-up
  // would go untested.
  ASSERT_TRUE(sync_test::eventually([&] { return tid != 0 && sync_test::is_sleeping(tid); }));
  EXPECT_TRUE(cell.set(21).is_ok());
  waiter.join();
  EXPECT_EQ(seen, 21);
}

// constinit rejects any initialiser that needs code at start-up, so the cell is usable from other
// static initialisers. The assertion below adds that no destructor runs at exit.
constinit OnceLock<int> STATIC_CELL;
static_assert(std::is_trivially_destructible_v<OnceLock<int>>);

TEST(OnceLock, ConstantInitialisedStatic) {
  EXPECT_EQ(STATIC_CELL.get_or_init([] { return 11; }), 11);
}

TEST(LazyLock, ComputesOnFirstUseOnly) {
  // A static needs no capture, and the lambda goes to a LazyLock<int> that names no callable type,
  // unlike the tests that pass decltype(make).
  static std::atomic<int> runs{0};
  LazyLock<int> lazy([] {
    ++runs;
    return 6;
  });
  EXPECT_TRUE(lazy.get().is_none());
  std::vector<std::thread> threads;
  std::atomic<int> sum{0};
  for (int i = 0; i < 8; ++i) threads.emplace_back([&] { sum += *lazy; });
  for (auto& t : threads) t.join();
  EXPECT_EQ(runs.load(), 1);
  // Eight threads each add 6.
  EXPECT_EQ(sum.load(), 48);
}

TEST(LazyLock, PanickingInitialiserPoisonsEveryLaterUse) {
  LazyLock<int> lazy([]() -> int { raise(); });
  unwind_out_of([&] { lazy.force(); });
  // Unlike a OnceLock, a poisoned LazyLock cannot be retried: the next force() panics instead of
  // running anything.
  EXPECT_EQ(Access::word(Access::inner(lazy)).load(), POISONED);
  EXPECT_DEATH(lazy.force(), "LazyLock instance has previously been poisoned");
}

TEST(LazyLock, DestructionDropsTheCallableOrTheValue) {
  Tracked::live = 0;
  {
    auto make = [t = Tracked(1)] { return Tracked(t.value + 1); };
    LazyLock<Tracked, decltype(make)> unused(make);
    LazyLock<Tracked, decltype(make)> used(make);
    EXPECT_EQ(Tracked::live, 3);  // the callables of make, unused and used
    // The first use runs the callable, whose captured 1 gives 1 + 1 = 2, and then one live object
    // has replaced another.
    EXPECT_EQ(used->value, 2);
    EXPECT_EQ(Tracked::live, 3);  // used's callable is gone, its value is there
  }
  // Here `unused` still holds its callable and `used` its value, so each destructor has to destroy
  // what its state says is there.
  EXPECT_EQ(Tracked::live, 0);
}

TEST(LazyLock, BuildsTheValueInItsSlot) {
  Pinned::dropped = 0;
  {
    LazyLock<Pinned> lazy([] { return Pinned(8); });
    EXPECT_EQ(lazy->value, 8);
  }
  EXPECT_EQ(Pinned::dropped, 1);
}

TEST(LazyLock, PanicInTheCallableOrItsMoveLeaksNothing) {
  using vorx_test::Counted;
  const long points = vorx_test::every_injection_point([](vorx_test::Injector& inj) {
    auto make = [c = Counted(1)] { return Counted(c.value() + 1); };
    // The move into the lock happens before inj.run(), so it is not among the points counted
    // below.
    LazyLock<Counted, decltype(make)> lazy(std::move(make));
    const bool panicked = inj.run([&] { EXPECT_EQ(lazy->value(), 2); });
    // This holds even for the last point, where the value has been built but the moved callable is
    // still being destroyed: the lock must not show that value.
    EXPECT_EQ(lazy.get().is_none(), panicked);
  });
  // The callable's move out of the slot, the end of the slot's copy, the
  // value's construction and the end of the moved callable.
  EXPECT_EQ(points, 4);
}

constinit LazyLock<int> STATIC_LAZY([] { return 12; });

TEST(LazyLock, ConstantInitialisedStatic) { EXPECT_EQ(*STATIC_LAZY, 12); }

}  // namespace
