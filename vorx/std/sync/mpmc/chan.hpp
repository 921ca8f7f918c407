// Chan<T>: the shared state of one channel, for every capacity.
//
//   capacity UNBOUNDED  senders never wait; the receiver takes what has
//                        queued up in one go, under one lock, and then
//                        reads it without the lock
//   capacity n > 0       senders wait while n values are queued
//   capacity 0           a rendezvous: each value passes directly from a
//                        waiting sender to a receiver or the other way
//
// One futex lock guards the queue, both waiter lists and the two
// disconnection flags; the receiver's batch of an unbounded channel is its
// own. A blocked operation registers its thread's context in a waiter list,
// drops the lock and parks; the thread that makes progress possible selects
// it and unparks it after dropping the lock. A waiter whose time runs out
// aborts under the lock, so a value is handed to it either entirely, before
// it aborts, or not at all.
//
// Every move and destruction of a T happens where a panic leaves the
// channel as it was: a move into the queue or into a waiting receiver adds
// nothing when it panics, a move out removes nothing. Values are destroyed
// outside the lock (a value may own a sender of its own channel).
//
// One sender count and one receiver; the side that goes last frees the
// state.
#pragma once

#include <new>
#include <utility>

#include "vorx/alloc/alloc/global.hpp"
#include "vorx/alloc/vec/vec.hpp"
#include "vorx/core/base/construct.hpp"
#include "vorx/core/base/traits.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/sync/atomic.hpp"
#include "vorx/std/sync/mpmc/context.hpp"
#include "vorx/std/sync/mpmc/segment_queue.hpp"
#include "vorx/std/sync/mpmc/waker.hpp"
#include "vorx/std/sys/sync/futex_mutex.hpp"
#include "vorx/std/thread/sleep.hpp"
#include "vorx/std/time/instant.hpp"

namespace vorx::sync::mpmc {

using core::sync::Atomic;
using core::sync::MemoryOrder;

inline constexpr usize UNBOUNDED = ~static_cast<usize>(0);

enum class SendStatus : u8 { Sent, Full, Disconnected };
enum class RecvStatus : u8 { Received, Empty, Disconnected, Timeout };

namespace internal {

using context::Context;
using context::Selected;

// Senders of a busy channel meet at its lock, each holding it for a few
// instructions: backing off (doubling runs of pauses) before falling back
// to the lock's own wait keeps them from queueing up asleep, one wake-up
// call per value.
inline constexpr u32 LOCK_BACKOFF_STEPS = 6;
inline void lock_with_backoff(sys::sync::mutex::futex::Mutex& m) noexcept {
  if (m.try_lock()) [[likely]]
    return;
  for (u32 step = 0; step < LOCK_BACKOFF_STEPS; ++step) {
    for (u32 i = 0; i < (2u << step); ++i) __builtin_ia32_pause();
    if (m.try_lock()) return;
  }
  m.lock();
}

class LockGuard {
 public:
  explicit LockGuard(sys::sync::mutex::futex::Mutex& m) noexcept : m_(m) { lock_with_backoff(m_); }
  LockGuard(const LockGuard&) = delete;
  LockGuard& operator=(const LockGuard&) = delete;
  ~LockGuard() {
    if (held_) m_.unlock();
  }
  void lock() noexcept {
    lock_with_backoff(m_);
    held_ = true;
  }
  void unlock() noexcept {
    held_ = false;
    m_.unlock();
  }

 private:
  sys::sync::mutex::futex::Mutex& m_;
  bool held_ = true;
};

// The waiter selected under the lock, unparked once the lock is dropped
// (declared before the lock's guard, so it runs after it, panic or not).
struct Unparker {
  Option<Context> cx;
  ~Unparker() {
    if (cx.is_some()) cx->unpark();
  }
};

// Looks again before falling asleep: a value is often a moment away.
// Waiting awake for it costs less than a sleep and a wake-up call.
inline constexpr u32 SPIN_STEPS = 6;
inline constexpr u32 YIELD_STEPS = 4;
inline void snooze(u32 step) {
  if (step < SPIN_STEPS) {
    for (u32 i = 0; i < (1u << step); ++i) __builtin_ia32_pause();
  } else {
    thread::yield_now();
  }
}

inline bool is_operation(Selected s) noexcept { return static_cast<usize>(s) > static_cast<usize>(Selected::Disconnected); }

inline bool passed(const Option<time::Instant>& deadline) {
  return deadline.is_some() && time::Instant::now() >= *deadline;
}

}  // namespace internal

template <class T>
class Chan {
  using LockGuard = internal::LockGuard;
  using Unparker = internal::Unparker;
  using Context = context::Context;
  using Selected = context::Selected;

 public:
  // A new channel with one sender and one receiver.
  static Chan* make(usize capacity) {
    void* raw = alloc::alloc::allocate_or_abort(alloc::alloc::Layout::of<Chan>());
    return ::new (raw) Chan(capacity);
  }

  usize capacity() const noexcept { return capacity_; }

  // ---- counts

  void acquire_sender() noexcept {
    if (senders_.fetch_add(1, MemoryOrder::relaxed) > static_cast<usize>(INTPTR_MAX)) [[unlikely]]
      context::internal::refcount_overflow();
  }
  static void release_sender(Chan* chan) noexcept {
    if (chan->senders_.fetch_sub(1, MemoryOrder::acq_rel) != 1) return;
    chan->disconnect_senders();
    if (chan->destroy_.exchange(true, MemoryOrder::acq_rel)) free(chan);
  }
  // The receiver's end: disconnects and destroys what is still queued
  // (outside the lock), then gives up its count, even when a destructor
  // panics.
  static void release_receiver(Chan* chan) noexcept(core::traits::is_nothrow_destructible<T>) {
    struct Release {
      Chan* chan;
      ~Release() {
        if (chan->destroy_.exchange(true, MemoryOrder::acq_rel)) free(chan);
      }
    } release{chan};
    SegmentQueue<T> newer;
    SegmentQueue<T> older;
    alloc::Vec<Context> woken;
    {
      LockGuard g(chan->lock_);
      chan->receiver_gone_ = true;
      woken = chan->send_waiters_.disconnect();
      newer.swap(chan->queue_);
    }
    waker::unpark_all(woken);
    older.swap(chan->batch_);
    // older, then newer, go here.
  }

  // ---- sending

  // Sends `value` (moved from on success; untouched otherwise). With
  // `block`, waits while the channel is full or, for a rendezvous, until a
  // receiver takes it.
  SendStatus send(T& value, bool block) {
    Unparker wake;
    LockGuard g(lock_);
    if (capacity_ == 0) return send_zero(g, wake, value, block);
    for (u32 step = 0;;) {
      if (receiver_gone_) return SendStatus::Disconnected;
      if (queue_.len() < capacity_) {
        queue_.push(std::move(value));
        if (!recv_waiters_.is_empty()) wake.cx = recv_waiters_.try_select();
        return SendStatus::Sent;
      }
      if (!block) return SendStatus::Full;
      if (step < internal::SPIN_STEPS + internal::YIELD_STEPS) {
        pause(g, step++);
        continue;
      }
      (void)wait(g, send_waiters_, nullptr, None);
    }
  }

  // ---- receiving

  // Receives into `out` (empty on entry). With `block`, waits until a value
  // comes, every sender is gone, or `deadline` passes.
  RecvStatus recv(Option<T>& out, bool block, Option<time::Instant> deadline) {
    if (capacity_ == UNBOUNDED && !batch_.is_empty()) {
      batch_.pop_into(out);
      return RecvStatus::Received;
    }
    Unparker wake;
    LockGuard g(lock_);
    if (capacity_ == 0) return recv_zero(g, wake, out, block, deadline);
    for (u32 step = 0;;) {
      if (!queue_.is_empty()) {
        if (capacity_ == UNBOUNDED) {
          queue_.swap(batch_);
          g.unlock();
          batch_.pop_into(out);
          return RecvStatus::Received;
        }
        // A sender waiting for room is selected first: if the move out
        // panics, it wakes for nothing and waits again.
        if (!send_waiters_.is_empty()) wake.cx = send_waiters_.try_select();
        queue_.pop_into(out);
        return RecvStatus::Received;
      }
      if (senders_gone_) return RecvStatus::Disconnected;
      if (!block) return RecvStatus::Empty;
      if (step < internal::SPIN_STEPS + internal::YIELD_STEPS) {
        pause(g, step++);
        continue;
      }
      if (internal::passed(deadline)) return RecvStatus::Timeout;
      (void)wait(g, recv_waiters_, nullptr, deadline);
    }
  }

 private:
  explicit Chan(usize capacity) noexcept : capacity_(capacity) {}

  static void free(Chan* chan) noexcept {
    chan->~Chan();
    __vorxc::__vorx_dealloc(chan, sizeof(Chan), alignof(Chan));
  }

  void disconnect_senders() noexcept {
    alloc::Vec<Context> woken;
    {
      LockGuard g(lock_);
      senders_gone_ = true;
      woken = recv_waiters_.disconnect();
    }
    waker::unpark_all(woken);
  }

  // Lets the other side in for a moment before looking again.
  void pause(LockGuard& g, u32 step) {
    g.unlock();
    internal::snooze(step);
    g.lock();
  }

  // Registers in `list` and parks until selected or until `deadline`; the
  // lock is dropped meanwhile and held again on return. Aborted when the
  // time ran out first.
  Selected wait(LockGuard& g, waker::Waker& list, void* packet, Option<time::Instant> deadline) {
    return Context::with([&](const Context& cx) {
      const char token = 0;
      const usize oper = reinterpret_cast<usize>(&token);
      list.register_(oper, cx, packet);
      g.unlock();
      Selected s = cx.wait_until(deadline);
      g.lock();
      if (s == Selected::Waiting) {
        if (cx.try_select(Selected::Aborted)) {
          (void)list.unregister(oper);
          return Selected::Aborted;
        }
        s = cx.selected();
      }
      return s;
    });
  }

  // A rendezvous send: into a waiting receiver's slot, or wait for one to
  // take the value out of ours.
  SendStatus send_zero(LockGuard& g, Unparker& wake, T& value, bool block) {
    for (;;) {
      if (receiver_gone_) return SendStatus::Disconnected;
      if (const waker::Entry* e = recv_waiters_.peek_other()) {
        static_cast<Option<T>*>(e->packet)->emplace(std::move(value));
        wake.cx = Some(recv_waiters_.take_selected(e));
        return SendStatus::Sent;
      }
      if (!block) return SendStatus::Full;
      // Registered at once: a receiver that comes while we still wait
      // awake (in wait_until) hands off without a wake-up call.
      // The receiver moves the value out under the lock before it selects us.
      if (internal::is_operation(wait(g, send_waiters_, core::addressof(value), None))) return SendStatus::Sent;
    }
  }

  RecvStatus recv_zero(LockGuard& g, Unparker& wake, Option<T>& out, bool block, Option<time::Instant> deadline) {
    for (;;) {
      if (const waker::Entry* e = send_waiters_.peek_other()) {
        out.emplace(std::move(*static_cast<T*>(e->packet)));
        wake.cx = Some(send_waiters_.take_selected(e));
        return RecvStatus::Received;
      }
      if (senders_gone_) return RecvStatus::Disconnected;
      if (!block) return RecvStatus::Empty;
      if (internal::passed(deadline)) return RecvStatus::Timeout;
      // The sender puts the value into `out` under the lock before it selects us.
      if (internal::is_operation(wait(g, recv_waiters_, &out, deadline))) return RecvStatus::Received;
    }
  }

  sys::sync::mutex::futex::Mutex lock_;
  bool senders_gone_ = false;
  bool receiver_gone_ = false;
  const usize capacity_;
  SegmentQueue<T> queue_;
  waker::Waker recv_waiters_;
  waker::Waker send_waiters_;
  // The unbounded channel's values already taken by the receiver, read
  // without the lock.
  alignas(64) SegmentQueue<T> batch_;
  alignas(64) Atomic<usize> senders_{1};
  Atomic<bool> destroy_{false};
};

}  // namespace vorx::sync::mpmc
