// Waker: the list of operations blocked on one side of a channel.
//
// Each entry is an operation id (the address of something on the waiting
// thread's stack, unique while it waits), the waiting thread's context and
// an optional packet pointer through which a value is handed over. The list
// itself takes no lock: the channel guards it with its own.
//
// A thread that makes progress possible selects one waiter (try_select),
// skipping its own thread's entries, and unparks it after dropping the
// channel's lock; disconnect selects them all.
#pragma once

#include "vorx/alloc/vec/vec.hpp"
#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/std/sync/mpmc/context.hpp"

namespace vorx::sync::mpmc::waker {

struct Entry {
  usize oper;
  void* packet;
  context::Context cx;
};

class Waker {
 public:
  Waker() noexcept = default;
  Waker(const Waker&) = delete;
  Waker& operator=(const Waker&) = delete;

  bool is_empty() const noexcept { return entries_.is_empty(); }
  usize len() const noexcept { return entries_.len(); }

  // Adds the operation `oper` of `cx`'s owner, with `packet`.
  VORX_API void register_(usize oper, const context::Context& cx, void* packet = nullptr);
  // Removes the entry of `oper`, if it is still there.
  VORX_API Option<Entry> unregister(usize oper);

  // The first entry of another thread, or null; stays in the list.
  VORX_API const Entry* peek_other() const noexcept;
  // Removes `entry` (from peek_other) and selects it for its operation.
  VORX_API context::Context take_selected(const Entry* entry);

  // Selects the first entry of another thread for its operation and
  // removes it; its context, to unpark once the channel's lock is dropped.
  VORX_API Option<context::Context> try_select();

  // Selects every entry as Disconnected and empties the list; the contexts
  // to unpark.
  VORX_API alloc::Vec<context::Context> disconnect();

 private:
  alloc::Vec<Entry> entries_;
};

// Unparks each of `cxs` (after the lock that guarded the list is dropped).
inline void unpark_all(const alloc::Vec<context::Context>& cxs) noexcept {
  for (const context::Context& cx : cxs) cx.unpark();
}

}  // namespace vorx::sync::mpmc::waker
