/*
 * Blocked operations queue here in arrival order, and scans from the front pick whom to wake.
 * Selection is a compare-and-swap on the entry's context, so it can fail for an entry still
 * listed. Nothing here unparks: callers do that with the returned contexts.
 */
#include "vorx/std/sync/mpmc/waker.hpp"

#include <utility>

#include "vorx/std/sync/mpmc/waker_id.hpp"

namespace vorx::sync::mpmc::waker {

using context::Context;
using context::Selected;

void Waker::register_(usize oper, const Context& cx, void* packet) {
  entries_.push(Entry{oper, packet, cx});
}

Option<Entry> Waker::unregister(usize oper) {
  for (usize i = 0; i < entries_.len(); ++i)
    if (entries_[i].oper == oper) return Some(entries_.remove(i));
  return None;
}

const Entry* Waker::peek_other() const noexcept {
  const usize me = current_thread_id();
  for (const Entry& e : entries_)
    if (e.cx.thread_id() != me && e.cx.selected() == Selected::Waiting) return &e;
  return nullptr;
}

Context Waker::take_selected(const Entry* entry) {
  // The pointer is turned into an index, so no push or removal may come between peek_other and
  // this call.
  Entry taken = entries_.remove(static_cast<usize>(entry - entries_.data()));
  (void)taken.cx.try_select(context::operation(taken.oper));
  return std::move(taken.cx);
}

Option<Context> Waker::try_select() {
  const usize me = current_thread_id();
  for (usize i = 0; i < entries_.len(); ++i) {
    const Entry& e = entries_[i];
    if (e.cx.thread_id() != me && e.cx.try_select(context::operation(e.oper)))
      return Some(std::move(entries_.remove(i).cx));
  }
  return None;
}

alloc::Vec<Context> Waker::disconnect() {
  alloc::Vec<Context> woken = alloc::Vec<Context>::with_capacity(entries_.len());
  // A context already selected keeps its first outcome and is left out of the result, though its
  // entry is cleared too.
  for (Entry& e : entries_)
    if (e.cx.try_select(Selected::Disconnected)) woken.push(e.cx);
  entries_.clear();
  return woken;
}

}  // namespace vorx::sync::mpmc::waker
