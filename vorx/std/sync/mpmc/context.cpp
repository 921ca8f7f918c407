#include "vorx/std/sync/mpmc/context.hpp"

#include <new>

#include "vorx/alloc/alloc/global.hpp"
#include "vorx/core/base/construct.hpp"
#include "vorx/std/sys/pal/unix/abort.hpp"
#include "vorx/std/sync/mpmc/waker_id.hpp"
#include "vorx/std/sys/thread/sleep.hpp"
#include "vorx/std/sys/thread_local/eager.hpp"
#include "vorx/std/thread/current.hpp"

namespace vorx::sync::mpmc::waker {
constinit __thread u8 DUMMY __attribute__((tls_model("initial-exec"))) = 0;
}  // namespace vorx::sync::mpmc::waker

namespace vorx::sync::mpmc::context {

namespace {

using alloc::alloc::Layout;

void release_slot(void** raw) {
  if (void* cx = *raw) {
    *raw = nullptr;
    (void)Context::from_raw(cx);
  }
}

// The context kept for Context::with: its raw form, or null while it is
// taken out (or before the first use); dropped at thread exit.
constinit thread_local sys::thread_local_::native::EagerStorage<void*, &release_slot> CONTEXT{nullptr};
static_assert(sizeof(CONTEXT) == 2 * sizeof(usize), "the slot is two words");

}  // namespace

namespace internal {

void destroy(ContextBlock* block) noexcept {
  core::destroy_at(&block->inner);
  if (block->weak.fetch_sub(1, core::sync::MemoryOrder::acq_rel) == 1)
    __vorxc::__vorx_dealloc(block, sizeof(ContextBlock), alignof(ContextBlock));
}

// A count this high is a leak of handles in a loop: stop before it wraps.
void refcount_overflow() noexcept { sys::pal::unix::abort_internal(); }

}  // namespace internal

Context Context::create() {
  // current_or_unnamed: a channel operation in a thread-local destructor,
  // after the current-thread slot is gone, still gets a context.
  thread::Thread owner = thread::current_or_unnamed();
  void* raw = alloc::alloc::allocate_or_abort(Layout::of<internal::ContextBlock>());
  auto* block = ::new (raw) internal::ContextBlock{
      {1}, {1}, internal::ContextInner{std::move(owner), {0}, {nullptr}, waker::current_thread_id()}};
  return Context(block);
}

namespace {

// The slot, or null when a context must not be kept in it: once destroyed,
// and also when it was never used and the thread is already past its
// thread-local destructors. The thread-exit guard marks the current-thread
// slot destroyed, and it runs after the C library has run the destructors
// registered with it: a registration made from then on (a channel operation
// in a late pthread key destructor) is never run, and the context kept in
// the slot, its owner handle and the registration itself would leak. Such
// a call gets a context of its own, released when it returns.
void** usable_slot() {
  if (CONTEXT.state() == decltype(CONTEXT)::INITIAL &&
      thread::current_slot::CURRENT == thread::current_slot::DESTROYED)
    return nullptr;
  return CONTEXT.get();
}

}  // namespace

Context Context::take() {
  void** slot = usable_slot();
  if (slot != nullptr && *slot != nullptr) {
    Context cx = from_raw(std::exchange(*slot, nullptr));
    cx.reset();
    return cx;
  }
  return create();
}

void Context::put_back(Context&& cx) noexcept {
  void** slot = usable_slot();
  if (slot != nullptr && *slot == nullptr) *slot = std::move(cx).into_raw();
}

namespace {
// A hand-off partner usually answers within microseconds: watching the
// select word that long, giving the processor away in between, costs less
// than a sleep and a wake-up call. Doubling runs of pauses, then yields.
constexpr u32 SPIN_STEPS = 7;
constexpr u32 YIELD_STEPS = 4;
}  // namespace

Selected Context::wait_until(Option<time::Instant> deadline) const {
  for (u32 step = 0; step < SPIN_STEPS + YIELD_STEPS; ++step) {
    const Selected s = selected();
    if (s != Selected::Waiting) return s;
    if (step < SPIN_STEPS) {
      for (u32 i = 0; i < (1u << step); ++i) __builtin_ia32_pause();
    } else {
      sys::thread::yield_now();
    }
  }
  for (;;) {
    const Selected s = selected();
    if (s != Selected::Waiting) return s;
    if (deadline.is_none()) {
      inner().thread.park();
      continue;
    }
    const time::Instant now = time::Instant::now();
    if (now >= *deadline) return selected();
    inner().thread.park_timeout(*deadline - now);
  }
}

bool slot_alive() noexcept { return CONTEXT.state() != decltype(CONTEXT)::DESTROYED; }
// Looking registers nothing: a slot never used holds nothing.
const void* slot_raw() noexcept {
  if (CONTEXT.state() != decltype(CONTEXT)::ALIVE) return nullptr;
  return *CONTEXT.get();
}

}  // namespace vorx::sync::mpmc::context
