/*
 * Allocates, fills and frees the counted block that Thread handles share. A block starts with both
 * counts at one; copies of the handle raise only the strong count, and the handle that drops the
 * last one calls destroy.
 */
#include "vorx/std/thread/thread.hpp"

#include <stdlib.h>

#include <memory>

#include "vorx/alloc/alloc/global.hpp"
#include "vorx/std/sys/pal/unix/abort.hpp"
#include "vorx/std/sys/pal/unix/fatal.hpp"
#include "vorx/std/sys/pal/unix/gettid.hpp"

namespace vorx::thread {

using core::sync::Atomic;
using core::sync::MemoryOrder;

namespace internal {

void refcount_overflow() noexcept { sys::pal::unix::abort_internal(); }

void destroy(ThreadInner* inner) noexcept {
  ThreadBlock* block = block_of(inner);
  std::destroy_at(inner);
  // All strong handles together hold one weak count, given back only after the payload is
  // destroyed, so the memory outlives the destructor.
  if (block->weak.fetch_sub(1, MemoryOrder::acq_rel) == 1) ::free(block);
}

}  // namespace internal

Thread Thread::create(ThreadId id, Option<ThreadNameString> name) {
  static_assert(alignof(internal::ThreadBlock) <= alignof(max_align_t), "malloc aligns the block");
  void* memory = ::malloc(sizeof(internal::ThreadBlock));
  if (memory == nullptr) alloc::alloc::handle_alloc_error(alloc::alloc::Layout::of<internal::ThreadBlock>());
  auto* block = static_cast<internal::ThreadBlock*>(memory);
  // malloc returns raw storage, so each member is constructed in place before a handle can reach
  // it.
  new (&block->strong) Atomic<usize>(1);
  new (&block->weak) Atomic<usize>(1);
  new (&block->inner) internal::ThreadInner{id, std::move(name), {}, {}};
  return Thread(&block->inner);
}

Thread Thread::new_current(ThreadId id) {
  Thread thread = create(id, None);
  thread.set_os_id(sys::pal::unix::gettid());
  return thread;
}

void Thread::set_os_id(u64 os_id) const {
  // Copies of a handle share this write-once cell, so a record through one makes a later record
  // through another fatal.
  if (inner_->os_id.set(os_id).is_err()) sys::pal::unix::fatal_runtime_error("thread OS id already set");
}

}  // namespace vorx::thread
