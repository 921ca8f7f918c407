// The system allocator: requests mapped onto the C allocator.
//
// malloc, calloc and realloc are relied on for alignments up to MIN_ALIGN,
// and only when the size is at least the alignment (the C allocator may hand
// out less-aligned blocks for tiny sizes). Alignment 1 holds for any
// address, so a zero-size request of alignment 1 is malloc(0) too.
// Everything else goes through posix_memalign.
#include <stdlib.h>
#include <string.h>

#include "vorx/alloc/alloc/global.hpp"

namespace {

using vorx::usize;

constexpr usize MIN_ALIGN = 8;

bool plain_c_allocator_fits(usize size, usize align) {
  return align == 1 || (align <= MIN_ALIGN && align <= size);
}

void* aligned_malloc(usize size, usize align) {
  void* p = nullptr;
  // posix_memalign wants at least the alignment of a pointer.
  const usize a = align > sizeof(void*) ? align : sizeof(void*);
  return posix_memalign(&p, a, size) == 0 ? p : nullptr;
}

}  // namespace

namespace __vorxc {

void* __rdl_alloc(usize size, usize align) {
  if (plain_c_allocator_fits(size, align)) return malloc(size);
  return aligned_malloc(size, align);
}

void* __rdl_alloc_zeroed(usize size, usize align) {
  if (plain_c_allocator_fits(size, align)) return calloc(size, 1);
  void* p = aligned_malloc(size, align);
  if (p != nullptr) memset(p, 0, size);
  return p;
}

void* __rdl_realloc(void* ptr, usize old_size, usize align, usize new_size) {
  // Not plain_c_allocator_fits: realloc(ptr, 0) frees the block and returns
  // null, which the caller would read as "the old block is intact". A new
  // size of 0 therefore always takes the copying path below.
  if (align <= MIN_ALIGN && align <= new_size) return realloc(ptr, new_size);
  void* p = aligned_malloc(new_size, align);
  if (p == nullptr) return nullptr;  // the old block stays valid
  memcpy(p, ptr, old_size < new_size ? old_size : new_size);
  free(ptr);
  return p;
}

void __rdl_dealloc(void* ptr, usize, usize) { free(ptr); }

}  // namespace __vorxc
