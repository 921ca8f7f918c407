#include "vorx/std/sys/sync/futex_once.hpp"

#include "vorx/core/panicking/panicking.hpp"
#include "vorx/std/sys/sync/single_threaded.hpp"

namespace vorx::sys::sync::once::futex {

using core::sync::MemoryOrder;

namespace {
constexpr MemoryOrder relaxed = MemoryOrder::relaxed;
constexpr MemoryOrder acquire = MemoryOrder::acquire;
constexpr MemoryOrder release = MemoryOrder::release;

[[noreturn]] VORX_COLD void panic_poisoned(const CallSite& site) {
  core::panicking::panic("Once instance has previously been poisoned", site.location());
}

// Marks the word queued (unless it is) and sleeps until the state moves on.
// Returns the word read afterwards, or on a lost race the word observed.
u32 queue_and_wait(Futex& word, u32 observed) {
  u32 state = observed & STATE_MASK;
  if ((observed & QUEUED) == 0) {
    if (!word.compare_exchange_weak(observed, state + QUEUED, relaxed, acquire)) return observed;
  }
  sync::futex::futex_wait(word, state + QUEUED);
  return word.load(acquire);
}
}  // namespace

CompletionGuard::~CompletionGuard() {
  // The swap writes the bare final state, clearing the queued flag. The
  // initialiser may have created threads: the test is made now.
  u32 previous;
  if (single_threaded()) {
    previous = word_.load(relaxed);
    word_.store(set_state_on_drop_to_, relaxed);
  } else {
    previous = word_.exchange(set_state_on_drop_to_, release);
  }
  if ((previous & QUEUED) != 0) sync::futex::futex_wake_all(word_);
}

void Once::call(bool ignore_poisoning, OnceInit f, const CallSite& site) {
  u32 word = state_and_queued_.load(acquire);
  for (;;) {
    const u32 state = word & STATE_MASK;
    const u32 queued = word & QUEUED;
    switch (state) {
      case COMPLETE:
        return;
      case POISONED:
        if (!ignore_poisoning) panic_poisoned(site);
        [[fallthrough]];
      case INCOMPLETE: {
        if (single_threaded())
          state_and_queued_.store(RUNNING + queued, relaxed);
        else if (!state_and_queued_.compare_exchange_weak(word, RUNNING + queued, acquire, acquire))
          continue;
        // Until `f` returns, an unwinding run leaves the state poisoned.
        CompletionGuard guard(state_and_queued_, POISONED);
        OnceState once_state(state == POISONED, COMPLETE);
        f.run(f.context, once_state);
        guard.set_state_on_drop_to(once_state.set_state_to());
        return;
      }
      default:  // RUNNING
        word = queue_and_wait(state_and_queued_, word);
        continue;
    }
  }
}

void Once::wait(bool ignore_poisoning, const CallSite& site) {
  u32 word = state_and_queued_.load(acquire);
  for (;;) {
    const u32 state = word & STATE_MASK;
    if (state == COMPLETE) return;
    if (state == POISONED && !ignore_poisoning) panic_poisoned(site);
    // Running, incomplete, or poisoned and ignored: sleep until some thread
    // completes it.
    word = queue_and_wait(state_and_queued_, word);
  }
}

}  // namespace vorx::sys::sync::once::futex
