#include <gtest/gtest.h>

#include <thread>

#include "tests/std/sync/test_access.hpp"
#include "vorx/std/panicking/panic_count.hpp"
#include "vorx/std/sync/poison/condvar.hpp"
#include "vorx/std/sync/poison/mutex.hpp"
#include "vorx/std/sync/poison/rwlock.hpp"

namespace {
using namespace vorx;
using sync::poison::Mutex;
using sync::poison::RwLock;
using sync::poison::MutexGuard;
using sync::poison::RwLockReadGuard;
using sync::poison::RwLockWriteGuard;
using sync_test::Access;
namespace panic_count = panicking::panic_count;

// This thread counts as panicking while one of these lives, as it does while
// a panic unwinds through its frames.
struct SimulatedPanic {
  SimulatedPanic() { panic_count::increase(false); }
  ~SimulatedPanic() { panic_count::decrease(); }
};

struct Unwind {};

// Releases `guard` while this thread counts as panicking.
template <class G>
void drop_while_panicking(G&& guard) {
  SimulatedPanic panic;
  std::remove_reference_t<G> dropped = std::move(guard);
}

TEST(Poison, GuardDroppedDuringALaterPanicPoisons) {
  Mutex<int> m{1};
  EXPECT_FALSE(thread::panicking());
  drop_while_panicking(std::move(m.lock().value()));
  EXPECT_TRUE(m.is_poisoned());
  auto again = m.lock();
  ASSERT_TRUE(again.is_err());
  // The guard inside the error still holds the lock and reaches the data.
  auto g = std::move(again.error()).into_inner();
  EXPECT_EQ(*g, 1);
  EXPECT_EQ(m.try_lock().is_err(), true);
}

TEST(Poison, GuardTakenWhilePanickingDoesNotPoison) {
  Mutex<int> m{1};
  {
    SimulatedPanic panic;
    auto g = std::move(m.lock().value());
    *g = 2;
  }
  EXPECT_FALSE(m.is_poisoned());
  EXPECT_TRUE(m.lock().is_ok());
}

TEST(Poison, UnwindingThroughTheCriticalSectionPoisons) {
  // A real unwind: the guard's destructor runs on the way out.
  Mutex<int> m{0};
  try {
    auto g = std::move(m.lock().value());
    *g = 5;
    panic_count::increase(false);  // the panic begins
    throw Unwind{};
  } catch (const Unwind&) {
    panic_count::decrease();  // and is caught
  }
  EXPECT_TRUE(m.is_poisoned());
  EXPECT_EQ(*std::move(m.lock().error()).into_inner(), 5);
  m.clear_poison();
  EXPECT_TRUE(m.lock().is_ok());
}

TEST(Poison, PoisonStaysAfterThePanicEnds) {
  Mutex<int> m{0};
  drop_while_panicking(std::move(m.lock().value()));
  EXPECT_FALSE(thread::panicking());
  { auto g = std::move(m.lock().error()).into_inner(); }  // a clean release does not heal it
  EXPECT_TRUE(m.is_poisoned());
  EXPECT_TRUE(m.get_mut().is_err());
  auto inner = std::move(m).into_inner();
  ASSERT_TRUE(inner.is_err());
  EXPECT_EQ(std::move(inner.error()).into_inner(), 0);
}

TEST(Poison, PanicOnAnotherThreadPoisonsForEveryone) {
  Mutex<int> m{0};
  std::thread([&] { drop_while_panicking(std::move(m.lock().value())); }).join();
  EXPECT_TRUE(m.is_poisoned());
  EXPECT_TRUE(m.lock().is_err());
}

TEST(Poison, TryLockTellsWouldBlockFromPoisoned) {
  Mutex<int> m{0};
  {
    auto held = std::move(m.lock().value());
    auto busy = m.try_lock();
    ASSERT_TRUE(busy.is_err());
    EXPECT_TRUE(busy.error().is_would_block());
    EXPECT_FALSE(busy.error().is_poisoned());
    drop_while_panicking(std::move(held));
  }
  auto poisoned = m.try_lock();
  ASSERT_TRUE(poisoned.is_err());
  EXPECT_TRUE(poisoned.error().is_poisoned());
  auto g = std::move(std::move(poisoned.error()).poisoned().unwrap_unchecked()).into_inner();
  EXPECT_EQ(*g, 0);
}

TEST(Poison, WriteGuardPoisonsReadGuardNever) {
  RwLock<int> l{0};
  drop_while_panicking(std::move(l.read().value()));
  EXPECT_FALSE(l.is_poisoned());
  drop_while_panicking(std::move(l.write().value()));
  EXPECT_TRUE(l.is_poisoned());
  EXPECT_TRUE(l.read().is_err());
  EXPECT_TRUE(l.write().is_err());
  EXPECT_TRUE(l.try_read().error().is_poisoned());
  {
    auto w = l.try_write();
    ASSERT_TRUE(w.is_err());
    EXPECT_TRUE(w.error().is_poisoned());
    auto r = l.try_read();  // the poisoned try_write still holds the lock
    ASSERT_TRUE(r.is_err());
    EXPECT_TRUE(r.error().is_would_block());
  }
  EXPECT_EQ(Access::state(Access::inner(l)).load(), 0u);
}

TEST(Poison, CondvarWaitReportsPoisonWithAWorkingGuard) {
  Mutex<int> m{0};
  sync::poison::Condvar cv;
  std::thread poisoner([&] {
    auto g = std::move(m.lock().value());
    *g = 1;
    cv.notify_one();
    drop_while_panicking(std::move(g));
  });
  auto woke = cv.wait_while(std::move(m.lock().value()), [](int& v) { return v == 0; });
  poisoner.join();
  ASSERT_TRUE(woke.is_err());
  auto g = std::move(woke.error()).into_inner();
  EXPECT_EQ(*g, 1);
}

// Layout: the futex word(s), the flag, then the value.
static_assert(sizeof(Mutex<u8>) == 8 && alignof(Mutex<u8>) == 4);
static_assert(sizeof(RwLock<u8>) == 12);
static_assert(sizeof(Mutex<u64>) == 16);
static_assert(sizeof(Mutex<u32>) == 12 && sizeof(RwLock<u32>) == 16);
static_assert(sizeof(MutexGuard<int>) == 16 && sizeof(RwLockWriteGuard<int>) == 16);
// Without poisoning the policy takes no byte: the value follows the word(s),
// and a guard is one pointer.
static_assert(sizeof(sync::nonpoison::Mutex<u32>) == 8 && sizeof(sync::nonpoison::RwLock<u32>) == 12);
static_assert(sizeof(sync::nonpoison::Mutex<u8>) == 8 && alignof(sync::nonpoison::Mutex<u8>) == 4);
static_assert(sizeof(sync::nonpoison::MutexGuard<int>) == 8);
static_assert(sizeof(sync::nonpoison::RwLockWriteGuard<int>) == 8);
static_assert(sizeof(sync::nonpoison::RwLockReadGuard<int>) == 8 && sizeof(RwLockReadGuard<int>) == 8);
// A mutex release cannot panic; a reader-writer release can (a corrupt word).
static_assert(std::is_nothrow_destructible_v<MutexGuard<int>>);
static_assert(std::is_nothrow_destructible_v<sync::nonpoison::MutexGuard<int>>);
static_assert(!std::is_nothrow_destructible_v<RwLockWriteGuard<int>>);
static_assert(!std::is_nothrow_destructible_v<sync::nonpoison::RwLockReadGuard<int>>);
constinit Mutex<int> STATIC_MUTEX{1};
constinit RwLock<int> STATIC_RWLOCK{2};
static_assert(std::is_trivially_destructible_v<Mutex<int>>);
static_assert(std::is_trivially_destructible_v<RwLock<int>>);

TEST(Poison, ConstantInitialisedStatics) {
  EXPECT_EQ(*STATIC_MUTEX.lock().value(), 1);
  EXPECT_EQ(*STATIC_RWLOCK.read().value(), 2);
}

}  // namespace
