// Thread-local keys: one value per thread, made on first use, dropped at
// thread exit, and the access error during that clean-up.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "tests/std/thread/support.hpp"
#include "vorx/std/panic/raise.hpp"
#include "vorx/alloc/fmt/format.hpp"
#include "vorx/std/thread/local_key.hpp"

namespace {
using namespace vorx;
using thread::AccessError;
using thread_test::panic_message;

class LocalKeys : public thread_test::QuietPanics {};

// Both counters cover the whole process, so the tests compare differences and not totals.
std::atomic<int> made{0};
std::atomic<int> dropped{0};

struct Counter {
  int value;
  explicit Counter(int v) : value(v) { ++made; }
  // A move counts as another object made, so passing a value through a temporary would show up in
  // the counters.
  Counter(Counter&& o) noexcept : value(o.value) { ++made; }
  ~Counter() { ++dropped; }
};

// The initialiser is part of the key's type and each lambda has a type of its own, so keys holding
// the same value type, such as the int keys below, stay distinct.
inline constexpr thread::LocalKey<Counter, [] { return Counter(10); }> COUNTER;
inline constexpr thread::LocalKey<int, [] { return 1; }> PLAIN;

TEST_F(LocalKeys, EachThreadHasItsOwnValueMadeOnFirstUse) {
  const int made_before = made.load();
  COUNTER.with([](Counter& c) { c.value += 5; });
  EXPECT_EQ(COUNTER.with([](Counter& c) { return c.value; }), 15);
  std::thread([] {
    EXPECT_EQ(COUNTER.with([](Counter& c) { return c.value; }), 10);
    PLAIN.with([](int& v) { v = 7; });
    EXPECT_EQ(PLAIN.try_with([](int& v) { return v; }).unwrap(), 7);
  }).join();
  // The 7 was written to the other thread's value; this thread's is made only now.
  EXPECT_EQ(PLAIN.with([](int& v) { return v; }), 1);
  EXPECT_EQ(COUNTER.with([](Counter& c) { return c.value; }), 15);
  // One value for this thread and one for the spawned thread.
  EXPECT_GE(made.load() - made_before, 2);
}

TEST_F(LocalKeys, ValuesAreDroppedWhenTheirThreadExits) {
  const int before = dropped.load();
  std::thread([&] {
    COUNTER.with([](Counter&) {});
    EXPECT_EQ(dropped.load(), before);  // made in place: no temporary
  }).join();
  // join() returns after the thread's clean-up, so the drop is already counted.
  EXPECT_EQ(dropped.load() - before, 1);
  // A thread that never touched the key drops nothing.
  std::thread([] {}).join();
  EXPECT_EQ(dropped.load() - before, 1);
}

// A value whose destructor uses its own key: the value is gone by then.
struct SelfUser {
  // Defined further down, because the body needs SELF and SELF needs this type.
  ~SelfUser();
};
inline constexpr thread::LocalKey<SelfUser, [] { return SelfUser(); }> SELF;
struct Seen {
  bool try_with_failed = false;
  std::string with_message;
};
// Written by the destructor on the exiting thread and read after that thread is joined.
Seen seen;
SelfUser::~SelfUser() {
  if (SELF.try_with([](SelfUser&) {}) == core::Result<void, AccessError>(Err(AccessError{})))
    seen.try_with_failed = true;
  // with() panics where try_with() returns an error. panic_message catches it here, so it does not
  // leave the destructor.
  seen.with_message = panic_message([] { SELF.with([](SelfUser&) {}); });
}

TEST_F(LocalKeys, AccessDuringDestructionIsAnAccessError) {
  std::thread([] { SELF.with([](SelfUser&) {}); }).join();
  EXPECT_TRUE(seen.try_with_failed);
  EXPECT_EQ(seen.with_message,
            "cannot access a Thread Local Storage value during or after destruction: AccessError");
  EXPECT_EQ(std::string(std::string_view(vorx::format<"{} / {:?}">(AccessError{}, AccessError{}))),
            "already destroyed / AccessError");
}

// A value that is not even movable: made where it stays.
struct Pinned {
  std::atomic<int> n{4};
};
// The atomic member rules out copying and moving, so this works only if the returned value is
// built directly in its final place.
inline constexpr thread::LocalKey<Pinned, [] { return Pinned(); }> PINNED;

TEST_F(LocalKeys, ValuesAreMadeInPlace) {
  EXPECT_EQ(PINNED.with([](Pinned& p) { return p.n.load(); }), 4);
}

// Declared first because the key's initialiser and this function refer to each other.
int reenter();
inline constexpr thread::LocalKey<int, [] { return reenter(); }> REENTRANT;
int reenter() { return REENTRANT.with([](int& v) { return v; }); }

TEST_F(LocalKeys, AnInitialiserThatUsesItsOwnKeyPanics) {
  // A new thread starts with the key unmade, and the failed attempt stays out of the main thread.
  std::thread([] {
    EXPECT_EQ(panic_message([] { (void)REENTRANT.with([](int& v) { return v; }); }),
              "cannot recursively initialize a thread local");
  }).join();
}

std::atomic<int> init_calls{0};
inline constexpr thread::LocalKey<int, [] {
  // Only the first call panics; later ones return 3.
  if (init_calls++ == 0) vorx::panic::raise<"first init fails">();
  return 3;
}> FLAKY;

TEST_F(LocalKeys, AnInitialiserThatPanicsLeavesTheValueUnmade) {
  std::thread([] {
    EXPECT_EQ(panic_message([] { FLAKY.with([](int&) {}); }), "first init fails");
    EXPECT_EQ(FLAKY.with([](int& v) { return v; }), 3);
    // The second access ran the initialiser again, so the panic did not leave the key marked as
    // made or as still being made.
    EXPECT_EQ(init_calls.load(), 2);
  }).join();
}

struct PanicsOnDrop {
  // Destructors are noexcept by default; without noexcept(false) the panic could not get out to
  // the library's own handling.
  ~PanicsOnDrop() noexcept(false) { vorx::panic::raise<"drop failed">(); }
};
inline constexpr thread::LocalKey<PanicsOnDrop, [] { return PanicsOnDrop(); }> BAD_DROP;

TEST_F(LocalKeys, ADestructorThatPanicsAtThreadExitIsFatal) {
  // The value is dropped as the thread exits, inside the death test's child process.
  EXPECT_DEATH(std::thread([] { BAD_DROP.with([](PanicsOnDrop&) {}); }).join(),
               "fatal runtime error: thread local panicked on drop, aborting\n$");
}

}  // namespace
