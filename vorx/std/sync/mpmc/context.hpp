// Context: what a blocked channel operation waits on.
//
//   Context::with([&](const Context& cx) {
//     waiters.register_(oper, cx);      // other threads may now select it
//     unlock();
//     Selected s = cx.wait_until(deadline);
//   });
//
// A context belongs to one thread (its owner) and is shared, by count, with
// the waiter lists it is registered in. A thread that wants to wake a
// waiter first selects its context: one compare-and-swap of the select word
// from Waiting to what happened (an operation, an abort, a disconnection),
// so that of several wakers exactly one wins; then it unparks the owner.
// The owner waits through its own parker.
//
// Each thread keeps one context in a thread-local slot and reuses it for
// every blocking operation; `with` takes it out for the call (a nested or
// late call, after the slot is gone, gets a fresh one, released when the
// call returns; so does a thread whose slot was never used and whose
// thread-locals are already torn down: a slot first used then would never
// be released). A context can be
// made at any time of the thread's life, even while its thread-locals are
// being destroyed: its owner handle is then a fresh unnamed one.
#pragma once

#include <utility>

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/sync/atomic.hpp"
#include "vorx/std/thread/thread.hpp"
#include "vorx/std/time/instant.hpp"

namespace vorx::sync::mpmc::context {

using core::sync::Atomic;
using core::sync::MemoryOrder;

// The select word: Waiting until somebody selects the context, then one of
// the other two values or an operation id (an address, so never 0 to 2).
enum class Selected : usize {
  Waiting = 0,
  Aborted = 1,
  Disconnected = 2,
};
// The select value of the operation registered as `oper`.
constexpr Selected operation(usize oper) noexcept { return static_cast<Selected>(oper); }

namespace internal {

// The shared record: the counts, then the fields in their fixed order.
struct ContextInner {
  thread::Thread thread;          // the owner
  Atomic<usize> select;           // a Selected
  Atomic<void*> packet;           // what a selecting thread hands over
  usize thread_id;                // the owner's waker::current_thread_id()
};
struct ContextBlock {
  Atomic<usize> strong;
  Atomic<usize> weak;  // 1 while any strong count is left
  ContextInner inner;
};

VORX_API void destroy(ContextBlock* block) noexcept;
[[noreturn]] VORX_API VORX_COLD void refcount_overflow() noexcept;

}  // namespace internal

class Context {
 public:
  // A new context of the calling thread, both state words 0. Works at any
  // time of the thread's life. (The language calls this `new`.)
  VORX_API static Context create();

  // f(cx) with the calling thread's reusable context, reset to Waiting.
  template <class F>
  static decltype(auto) with(F&& f) {
    struct PutBack {
      Context cx;
      ~PutBack() { put_back(std::move(cx)); }
    } held{take()};
    return std::forward<F>(f)(static_cast<const Context&>(held.cx));
  }

  Context(const Context& other) noexcept : block_(other.block_) { retain(); }
  Context(Context&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
  Context& operator=(Context other) noexcept {
    std::swap(block_, other.block_);
    return *this;
  }
  ~Context() {
    if (block_ != nullptr && block_->strong.fetch_sub(1, MemoryOrder::acq_rel) == 1)
      internal::destroy(block_);
  }

  // Back to Waiting with no packet, for the next operation.
  void reset() const noexcept {
    inner().select.store(static_cast<usize>(Selected::Waiting), MemoryOrder::release);
    inner().packet.store(nullptr, MemoryOrder::release);
  }

  // Selects the context for `what`: true when it was Waiting (this caller
  // won), false when something else was selected first.
  bool try_select(Selected what) const noexcept {
    usize expected = static_cast<usize>(Selected::Waiting);
    return inner().select.compare_exchange_strong(expected, static_cast<usize>(what),
                                                  MemoryOrder::acq_rel, MemoryOrder::acquire);
  }
  Selected selected() const noexcept {
    return static_cast<Selected>(inner().select.load(MemoryOrder::acquire));
  }

  void store_packet(void* packet) const noexcept {
    inner().packet.store(packet, MemoryOrder::release);
  }
  void* packet() const noexcept { return inner().packet.load(MemoryOrder::acquire); }

  // Parks the owner until the context is selected or `deadline` passes,
  // and returns the select word: Waiting means the time ran out. It does not
  // abort on its own: the caller decides, under whatever lock orders it
  // against the selecting threads, with try_select(Aborted). Only the owner
  // waits.
  VORX_API Selected wait_until(Option<time::Instant> deadline) const;

  // Wakes the owner (after selecting the context).
  void unpark() const noexcept { inner().thread.unpark(); }

  const thread::Thread& thread() const noexcept { return inner().thread; }
  // The owner's identity among live threads (waker::current_thread_id()).
  usize thread_id() const noexcept { return inner().thread_id; }
  // Two handles of one context.
  bool same_as(const Context& other) const noexcept { return block_ == other.block_; }
  usize strong_count() const noexcept { return block_->strong.load(MemoryOrder::relaxed); }

  // The raw form, for the thread-local slot: into_raw gives up the count,
  // from_raw takes it back.
  void* into_raw() && noexcept { return std::exchange(block_, nullptr); }
  static Context from_raw(void* raw) noexcept { return Context(static_cast<internal::ContextBlock*>(raw)); }

 private:
  explicit Context(internal::ContextBlock* block) noexcept : block_(block) {}

  // The slot's context, reset, or a new one when the slot is empty or gone.
  VORX_API static Context take();
  // Returns `cx` to the slot when it is empty and alive; drops it otherwise.
  VORX_API static void put_back(Context&& cx) noexcept;

  internal::ContextInner& inner() const noexcept { return block_->inner; }
  void retain() const noexcept {
    if (block_->strong.fetch_add(1, MemoryOrder::relaxed) > static_cast<usize>(INTPTR_MAX))
        [[unlikely]]
      internal::refcount_overflow();
  }

  internal::ContextBlock* block_;
};

// The calling thread's slot for Context::with (the language's
// `Context::with::CONTEXT`): two words, the context's raw form (or null)
// and the slot's state. For tests: whether it is alive and what it holds.
VORX_API bool slot_alive() noexcept;
VORX_API const void* slot_raw() noexcept;

}  // namespace vorx::sync::mpmc::context
