// ScopeData: the bookkeeping a thread scope shares with its threads.
//
// The scope counts its running threads; the last one to finish wakes the
// thread that opened the scope, which waits for the count to reach zero
// before the scope returns. A thread that panicked without being joined
// marks the scope, which then panics itself.
//
// The count follows the threads, not their join handles: a handle cannot be
// kept from outliving its scope in C++, and a scope that waited for its
// handles would wait for ever for one that was moved out of it. So each
// thread gives its count back itself, once everything it ran (its callable,
// the captures, and its result if nobody can take it any more) is gone, and
// the panics are counted apart: a thread that ends in a panic adds one to
// `unjoined_panics`, and a join that takes that panic takes it back. Joins
// inside the scope happen before the threads' counts reach zero, so what is
// left then is the panics that nobody joined in time, escaped handles
// included. The record is shared by count (ScopeRef) between the scope, its
// threads and their results, so a handle joined or dropped after the scope
// has returned still finds it.
#pragma once

#include <stdint.h>

#include <utility>

#include "vorx/alloc/boxed/box.hpp"
#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/sync/atomic.hpp"
#include "vorx/std/thread/thread.hpp"

namespace vorx::thread::scoped {

using core::sync::Atomic;
using core::sync::MemoryOrder;

struct ScopeData {
  explicit ScopeData(Thread main) noexcept : main_thread(std::move(main)) {}
  ScopeData(const ScopeData&) = delete;
  ScopeData& operator=(const ScopeData&) = delete;

  // One more thread runs. Panics with "too many running threads in thread
  // scope" (the count left unchanged) when the count would pass the largest
  // signed value.
  void increment_num_running_threads() {
    if (num_running_threads.fetch_add(1, MemoryOrder::relaxed) > static_cast<usize>(INTPTR_MAX))
        [[unlikely]]
      overflow();
  }

  // A thread finished, having panicked unjoined when `panicked` is set. The
  // last one wakes `main_thread`. The release ordering makes what the
  // finished threads did visible to the owner once it sees zero.
  VORX_API void decrement_num_running_threads(bool panicked);

  [[noreturn]] VORX_API VORX_COLD void overflow();

  // A finished thread's panic that no join has taken yet; a join takes it
  // back with panic_joined().
  void panic_unjoined() noexcept { unjoined_panics.fetch_add(1, MemoryOrder::relaxed); }
  void panic_joined() noexcept { unjoined_panics.fetch_sub(1, MemoryOrder::relaxed); }

  // Some thread panicked and nobody joined it: once the count is zero (read
  // with acquire ordering), the scope's verdict.
  bool any_unjoined_panic() const noexcept {
    return a_thread_panicked.load(MemoryOrder::relaxed) || unjoined_panics.load(MemoryOrder::relaxed) != 0;
  }

  Thread main_thread;
  Atomic<usize> num_running_threads{0};
  Atomic<bool> a_thread_panicked{false};
  Atomic<usize> unjoined_panics{0};
};

// A counted share of one ScopeData, or none (outside a scope). The record
// goes with the last share.
class ScopeRef {
 public:
  ScopeRef() noexcept = default;
  static ScopeRef make(Thread main) { return ScopeRef(alloc::Box<Shared>::make(std::move(main)).into_raw()); }

  ScopeRef share() const noexcept {
    shared_->refs.fetch_add(1, MemoryOrder::relaxed);
    return ScopeRef(shared_);
  }
  ScopeRef(ScopeRef&& other) noexcept : shared_(std::exchange(other.shared_, nullptr)) {}
  ScopeRef& operator=(ScopeRef&& other) noexcept {
    if (this != &other) {
      reset();
      shared_ = std::exchange(other.shared_, nullptr);
    }
    return *this;
  }
  ~ScopeRef() { reset(); }

  explicit operator bool() const noexcept { return shared_ != nullptr; }
  ScopeData* operator->() const noexcept { return &shared_->data; }
  ScopeData& operator*() const noexcept { return shared_->data; }

  void reset() noexcept {
    Shared* shared = std::exchange(shared_, nullptr);
    if (shared != nullptr && shared->refs.fetch_sub(1, MemoryOrder::acq_rel) == 1)
      (void)alloc::Box<Shared>::from_raw(shared);
  }

 private:
  struct Shared {
    explicit Shared(Thread main) noexcept : data(std::move(main)) {}
    Atomic<usize> refs{1};
    ScopeData data;
  };
  explicit ScopeRef(Shared* shared) noexcept : shared_(shared) {}

  Shared* shared_ = nullptr;
};

// A scoped thread's place in the running count, given back exactly once:
// by the thread when it is done, or, when the thread never starts, by the
// spawning call that gives up.
class RunningThread {
 public:
  RunningThread() noexcept = default;
  explicit RunningThread(ScopeRef scope) noexcept : scope_(std::move(scope)) {}
  RunningThread(RunningThread&&) noexcept = default;
  RunningThread& operator=(RunningThread&&) = delete;
  ~RunningThread() { finish(false); }

  // The thread is done; `panicked`: it ended in a panic that its handle may
  // still take.
  void finish(bool panicked) {
    if (!scope_) return;
    if (panicked) scope_->panic_unjoined();
    scope_->decrement_num_running_threads(false);
    scope_.reset();
  }

 private:
  ScopeRef scope_;
};

}  // namespace vorx::thread::scoped
