// FreeOnExit: gives a block back to the allocator when the scope ends,
// normally or while a panic unwinds through it.
//
//   const FreeOnExit storage{ptr, size, align};
//   core::destroy_at(ptr);  // the block goes back even if this panics
//
// A null pointer is nothing to free. release() keeps the block.
#pragma once

#include "vorx/alloc/alloc/global.hpp"

namespace vorx::alloc::alloc {

struct FreeOnExit {
  void* ptr;
  usize size;
  usize align;

  FreeOnExit(void* block, usize block_size, usize block_align) noexcept
      : ptr(block), size(block_size), align(block_align) {}
  FreeOnExit(const FreeOnExit&) = delete;
  FreeOnExit& operator=(const FreeOnExit&) = delete;
  ~FreeOnExit() {
    if (ptr != nullptr) __vorxc::__vorx_dealloc(ptr, size, align);
  }
  void release() noexcept { ptr = nullptr; }
};

}  // namespace vorx::alloc::alloc
