// Thread: a shared handle to a thread, with its id, its name and its parker.
//
//   vorx::thread::Thread me = vorx::thread::current();
//   me.id();             // ThreadId(3)
//   me.name();           // Some("worker"), or None for an unnamed thread
//   other.unpark();      // wakes `other` from park(), or makes its next park return
//
// Handles are counted: copies share one block, which goes away with the last
// copy. The block comes from the C library's allocator directly, not the
// program's global allocator, because the allocator itself may ask for the
// current thread. The unnamed main thread is called "main".
//
// A handle's raw form is the address of its payload; `from_raw` takes one
// count back from it. The current-thread slot stores that form.
#pragma once

#include <utility>

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/fmt/builders.hpp"
#include "vorx/core/fmt/impls/vocabulary.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/str/str.hpp"
#include "vorx/core/sync/atomic.hpp"
#include "vorx/core/time/duration.hpp"
#include "vorx/std/sync/once_lock.hpp"
#include "vorx/std/sys/sync/sync.hpp"
#include "vorx/std/thread/id/main_thread.hpp"
#include "vorx/std/thread/id/thread_id.hpp"
#include "vorx/std/thread/thread_name_string.hpp"

namespace vorx::thread {

namespace internal {

// What the handle points at. Only the OS-id cell and the parker change after
// creation.
struct ThreadInner {
  ThreadId id;
  Option<ThreadNameString> name;
  sync::OnceLock<u64> os_id;
  sys::sync::Parker parker;
};

// The heap block: the counts, then the payload.
struct ThreadBlock {
  core::sync::Atomic<usize> strong;
  core::sync::Atomic<usize> weak;  // 1 while any strong count is left
  ThreadInner inner;
};

// A count this high means a leak of handles in a loop: abort rather than let
// the count wrap and free a block still in use.
inline constexpr usize MAX_REFCOUNT = static_cast<usize>(INTPTR_MAX);

[[noreturn]] VORX_API VORX_COLD void refcount_overflow() noexcept;
// Frees the block of `inner` (its last strong count went).
VORX_API void destroy(ThreadInner* inner) noexcept;

inline ThreadBlock* block_of(ThreadInner* inner) noexcept {
  return reinterpret_cast<ThreadBlock*>(reinterpret_cast<char*>(inner) - offsetof(ThreadBlock, inner));
}

// The name as Thread::name gives it: the stored one, else "main" for the
// main thread, else none.
inline Option<Str> name_of(const ThreadInner& inner) noexcept {
  if (inner.name.is_some()) return Some(inner.name->as_str());
  if (main_thread::is_main(inner.id)) return Some(Str("main"));
  return None;
}

}  // namespace internal

class Thread {
 public:
  // A new handle with `id` and `name`, the OS id not yet known, the parker
  // empty. (The language calls this `new`.)
  VORX_API static Thread create(ThreadId id, Option<ThreadNameString> name);
  // An unnamed handle for the calling thread, whose id is `id`, with the
  // calling thread's OS id recorded.
  VORX_API static Thread new_current(ThreadId id);

  // Takes back the count that into_raw gave up.
  static Thread from_raw(const void* raw) noexcept {
    return Thread(static_cast<internal::ThreadInner*>(const_cast<void*>(raw)));
  }
  // A new count of the handle whose raw form is `raw` (which stays valid).
  static Thread clone_from_raw(const void* raw) noexcept {
    auto* inner = static_cast<internal::ThreadInner*>(const_cast<void*>(raw));
    retain(inner);
    return Thread(inner);
  }

  Thread(const Thread& other) noexcept : inner_(other.inner_) { retain(inner_); }
  Thread(Thread&& other) noexcept : inner_(std::exchange(other.inner_, nullptr)) {}
  Thread& operator=(Thread other) noexcept {
    std::swap(inner_, other.inner_);
    return *this;
  }
  ~Thread() {
    if (inner_ != nullptr) release(inner_);
  }

  ThreadId id() const noexcept { return inner_->id; }
  // The name given at spawning; "main" for the unnamed main thread; None for
  // other unnamed threads.
  Option<Str> name() const noexcept { return internal::name_of(*inner_); }
  // The operating system's number of the thread, once the thread recorded it.
  Option<u64> os_id() const noexcept {
    Option<const u64&> id = inner_->os_id.get();
    if (id.is_none()) return None;
    return Some(*id);
  }
  // Records the thread's OS id; a second record is a fatal runtime error
  // ("thread OS id already set").
  VORX_API void set_os_id(u64 os_id) const;

  // Makes the thread's next park return, waking it if it is parked now.
  void unpark() const noexcept { inner_->parker.unpark(); }
  // Parks the thread this handle names: only that thread may call these.
  void park() const { inner_->parker.park(); }
  void park_timeout(core::time::Duration timeout) const { inner_->parker.park_timeout(timeout); }

  // The raw form: the payload's address. into_raw gives up this handle's
  // count; as_raw keeps it.
  const void* as_raw() const noexcept { return inner_; }
  const void* into_raw() && noexcept { return std::exchange(inner_, nullptr); }

  // How many handles share this one's block (the current-thread slot holds
  // one); for tests and diagnostics.
  usize strong_count() const noexcept {
    return internal::block_of(inner_)->strong.load(core::sync::MemoryOrder::relaxed);
  }
  // The parker (what park and unpark work on).
  const sys::sync::Parker& parker() const noexcept { return inner_->parker; }

  // Two handles of the same thread share a block.
  bool same_as(const Thread& other) const noexcept { return inner_ == other.inner_; }

  // Thread { id: ThreadId(1), name: Some("main"), .. }
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const {
    const Option<Str> name = this->name();
    return f.debug_struct("Thread").field("id", inner_->id).field("name", name).finish_non_exhaustive();
  }

 private:
  explicit Thread(internal::ThreadInner* inner) noexcept : inner_(inner) {}

  static void retain(internal::ThreadInner* inner) noexcept {
    if (internal::block_of(inner)->strong.fetch_add(1, core::sync::MemoryOrder::relaxed) >
        internal::MAX_REFCOUNT) [[unlikely]]
      internal::refcount_overflow();
  }
  static void release(internal::ThreadInner* inner) noexcept {
    if (internal::block_of(inner)->strong.fetch_sub(1, core::sync::MemoryOrder::acq_rel) == 1)
      internal::destroy(inner);
  }

  internal::ThreadInner* inner_;
};

}  // namespace vorx::thread
