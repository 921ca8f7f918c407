/*
 * Pins down what callers may rely on from the library's atomic type: its layout, its zero default,
 * the value each operation returns and the value it leaves behind. The single-threaded tests
 * repeat their operations under the memory orders in ORDERS, which shows that each order is
 * accepted and gives the right values, not that it synchronises. The last two tests start threads,
 * one to show that updates are not lost and one to show that a release store publishes earlier
 * plain writes. The tests share only constants and one global that is read and not changed, so
 * they can run in any order.
 */
#include "vorx/core/sync/atomic.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <thread>
#include <vector>

#include "vorx/core/base/types.hpp"

namespace {
using namespace vorx;
using core::sync::Atomic;
using core::sync::MemoryOrder;

// Read-modify-write operations take all five orders. Plain loads and stores do not, so a test
// looping over this list must map the order first.
constexpr MemoryOrder ORDERS[] = {MemoryOrder::relaxed, MemoryOrder::acquire, MemoryOrder::release,
                                   MemoryOrder::acq_rel, MemoryOrder::seq_cst};

// The layouts other code relies on (the futex words, the counts of the
// shared blocks) are those of the standard atomic of the same type.
template <class T>
constexpr bool same_layout = sizeof(Atomic<T>) == sizeof(std::atomic<T>) &&
                             alignof(Atomic<T>) == alignof(std::atomic<T>) &&
                             sizeof(Atomic<T>) == sizeof(T);
// Size is compared with T as well as with the standard atomic, so an embedded lock or added
// padding stops the build.
static_assert(same_layout<bool> && same_layout<u8> && same_layout<u16> && same_layout<u32> &&
              same_layout<u64> && same_layout<i32> && same_layout<usize> && same_layout<void*> &&
              same_layout<void (*)()>);

// Usable for constant-initialised globals, as the library's counters are.
constinit Atomic<usize> constant_initialised{7};

TEST(Atomic, DefaultConstructionHoldsZero) {
  // The storage is filled with 0xAB so that a constructor which left the word unset would show up
  // as a non-zero load.
  alignas(Atomic<u64>) unsigned char storage[sizeof(Atomic<u64>)];
  for (unsigned char& byte : storage) byte = 0xAB;
  // There are no parentheses or braces after the type on purpose: this form runs default
  // initialisation, which by itself would not zero a plain member.
  auto* word = new (storage) Atomic<u64>;
  EXPECT_EQ(word->load(), 0u);
  // The new object takes over the same storage, so word must not be used from here on.
  auto* pointer = new (storage) Atomic<int*>;
  EXPECT_EQ(pointer->load(), nullptr);
  EXPECT_EQ(constant_initialised.load(MemoryOrder::relaxed), 7u);
}

TEST(Atomic, LoadStoreAndExchangeUnderEveryOrder) {
  Atomic<u32> word{1};
  for (MemoryOrder order : ORDERS) {
    SCOPED_TRACE(int(order));
    // A load may not be release or acq_rel, and a store may not be acquire or acq_rel. Each is
    // mapped to the half that applies, so acq_rel becomes an acquire load and a release store.
    const MemoryOrder load = order == MemoryOrder::release || order == MemoryOrder::acq_rel
                                 ? MemoryOrder::acquire
                                 : order;
    const MemoryOrder store = order == MemoryOrder::acquire || order == MemoryOrder::acq_rel
                                  ? MemoryOrder::release
                                  : order;
    // Storing 5 first resets the word, which still holds 9 from the previous order.
    word.store(5, store);
    EXPECT_EQ(word.load(load), 5u);
    EXPECT_EQ(word.exchange(9, order), 5u);
    EXPECT_EQ(word.load(load), 9u);
  }
  int a = 0, b = 0;
  Atomic<int*> pointer{&a};
  EXPECT_EQ(pointer.exchange(&b), &a);
  EXPECT_EQ(pointer.load(), &b);
  Atomic<bool> flag;
  EXPECT_FALSE(flag.exchange(true, MemoryOrder::acq_rel));
  EXPECT_TRUE(flag.load(MemoryOrder::acquire));
}

// A failure order stronger than the success order strengthens the success
// order to cover it; otherwise the success order stands.
TEST(Atomic, SuccessOrderCoversAStrongerFailureOrder) {
  using core::sync::internal::success_order;
  using M = MemoryOrder;
  struct Case {
    M success, failure, given;
  };
  // Release with an acquire failure is the case where neither order covers the other, so the two
  // merge into acq_rel. In the other rows the result is simply the stronger of the pair.
  constexpr Case cases[] = {
      {M::relaxed, M::relaxed, M::relaxed}, {M::relaxed, M::acquire, M::acquire},
      {M::release, M::acquire, M::acq_rel}, {M::release, M::relaxed, M::release},
      {M::acquire, M::acquire, M::acquire}, {M::acq_rel, M::acquire, M::acq_rel},
      {M::relaxed, M::seq_cst, M::seq_cst}, {M::acq_rel, M::seq_cst, M::seq_cst},
      {M::seq_cst, M::relaxed, M::seq_cst},
  };
  for (const Case& c : cases)
    EXPECT_EQ(int(success_order(c.success, c.failure)), int(c.given)) << int(c.success) << "/" << int(c.failure);
  // And the exchange itself still works with such a pair.
  Atomic<u32> word{1};
  // The first exchange turns 1 into 2 and leaves expected at 1. That value is now stale, so the
  // second exchange must fail and load 2 into expected.
  u32 expected = 1;
  EXPECT_TRUE(word.compare_exchange_strong(expected, 2, M::relaxed, M::acquire));
  EXPECT_FALSE(word.compare_exchange_weak(expected, 3, M::release, M::acquire));
  EXPECT_EQ(expected, 2u);
}

TEST(Atomic, CompareExchangeSucceedsOnlyOnTheExpectedValue) {
  // Every success order with the one-order form, whose failure order drops
  // the release half, and the two-order form.
  for (MemoryOrder order : ORDERS) {
    SCOPED_TRACE(int(order));
    Atomic<u64> word{10};
    u64 expected = 11;
    EXPECT_FALSE(word.compare_exchange_strong(expected, 20, order));
    EXPECT_EQ(expected, 10u) << "a failure reports the value found";
    EXPECT_EQ(word.load(), 10u) << "a failure stores nothing";
    // This succeeds without resetting expected, because the failure above already replaced 11 with
    // the 10 it found.
    EXPECT_TRUE(word.compare_exchange_strong(expected, 20, order));
    EXPECT_EQ(expected, 10u) << "a success leaves expected alone";
    EXPECT_EQ(word.load(), 20u);

    // With a value that does not match, the weak form has to fail, so a single call is enough. The
    // failure also loads 20 into expected, ready for the loop below.
    expected = 21;
    EXPECT_FALSE(word.compare_exchange_weak(expected, 30, order, MemoryOrder::relaxed));
    EXPECT_EQ(expected, 20u);
    EXPECT_EQ(word.load(), 20u);
    // The weak form may fail spuriously; in a loop it gets there.
    while (!word.compare_exchange_weak(expected, 30, order)) EXPECT_EQ(expected, 20u);
    EXPECT_EQ(word.load(), 30u);
  }
  int a = 0, b = 0;
  Atomic<int*> pointer{&a};
  int* expected = &b;
  EXPECT_FALSE(pointer.compare_exchange_strong(expected, nullptr, MemoryOrder::acq_rel,
                                               MemoryOrder::acquire));
  EXPECT_EQ(expected, &a);
  EXPECT_TRUE(pointer.compare_exchange_strong(expected, nullptr));
  EXPECT_EQ(pointer.load(), nullptr);
}

TEST(Atomic, ReadModifyWriteReturnsThePreviousValueAndWraps) {
  struct Case {
    int line;
    // Default arguments do not carry over to a call through a member pointer, so the order is
    // always passed explicitly.
    u8 (Atomic<u8>::*op)(u8, MemoryOrder);
    u8 initial, arg, after;
  };
  // Results wrap modulo 256: 0xFF + 0x02 is 0x101, stored as 0x01, and 0x00 - 0x01 is stored as
  // 0xFF.
  const Case cases[] = {
      {__LINE__, &Atomic<u8>::fetch_add, 0xFE, 0x01, 0xFF},
      {__LINE__, &Atomic<u8>::fetch_add, 0xFF, 0x02, 0x01},
      {__LINE__, &Atomic<u8>::fetch_sub, 0x05, 0x03, 0x02},
      {__LINE__, &Atomic<u8>::fetch_sub, 0x00, 0x01, 0xFF},
      {__LINE__, &Atomic<u8>::fetch_and, 0xF0, 0x3C, 0x30},
      {__LINE__, &Atomic<u8>::fetch_or, 0xF0, 0x0F, 0xFF},
      {__LINE__, &Atomic<u8>::fetch_xor, 0xFF, 0x0F, 0xF0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    for (MemoryOrder order : ORDERS) {
      Atomic<u8> word{c.initial};
      EXPECT_EQ((word.*c.op)(c.arg, order), c.initial);
      EXPECT_EQ(word.load(), c.after);
    }
  }
  // The signed word goes from -1 to -3 to 7, and each call returns the value before its own step.
  Atomic<i32> signed_word{-1};
  EXPECT_EQ(signed_word.fetch_add(-2), -1);
  EXPECT_EQ(signed_word.fetch_sub(-10), -3);
  EXPECT_EQ(signed_word.load(), 7);
}

TEST(Atomic, ConcurrentIncrementsAreNeverLost) {
  constexpr int THREADS = 4;
  constexpr usize EACH = 20000;
  Atomic<usize> added{0};
  Atomic<usize> exchanged{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; ++t)
    threads.emplace_back([&] {
      for (usize i = 0; i < EACH; ++i) {
        added.fetch_add(1, MemoryOrder::relaxed);
        // One load is enough before the loop: a failed exchange refreshes seen, so each retry adds
        // one to the latest value found. Relaxed order will do, since only the atomicity of the
        // update matters here.
        usize seen = exchanged.load(MemoryOrder::relaxed);
        while (!exchanged.compare_exchange_weak(seen, seen + 1, MemoryOrder::relaxed)) {
        }
      }
    });
  // Joining makes every increment visible to the relaxed counters' final reads, and must happen
  // before the locals captured by reference go away.
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(added.load(), THREADS * EACH);
  EXPECT_EQ(exchanged.load(), THREADS * EACH);
}

TEST(Atomic, ReleaseStorePublishesToAnAcquireLoad) {
  // The plain writes before the release store are visible after the
  // acquire load that sees it; a race detector checks the pairing too.
  for (int round = 0; round < 200; ++round) {
    // Both variables are new in each round, so the flag starts false again and the payload starts
    // at zero.
    u64 payload[4] = {};
    Atomic<bool> ready{false};
    std::thread writer([&] {
      for (u64 i = 0; i < 4; ++i) payload[i] = i + u64(round);
      ready.store(true, MemoryOrder::release);
    });
    while (!ready.load(MemoryOrder::acquire)) {
    }
    for (u64 i = 0; i < 4; ++i) ASSERT_EQ(payload[i], i + u64(round));
    // The writer refers to this round's locals, so it has to finish before they are destroyed.
    writer.join();
  }
}

}  // namespace
