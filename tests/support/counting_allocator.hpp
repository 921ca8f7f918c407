// Counts the calling thread's C-allocator calls while `t_counting` is set,
// by wrapping malloc and its siblings. Include it in exactly one file of a
// test program: it defines the allocator's entry points for that program.
// Under a sanitizer, whose runtime owns those entry points, nothing is
// wrapped and VORX_COUNTING_ALLOCATIONS is 0 (tests then skip the count).
#pragma once

#include <stddef.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VORX_COUNTING_ALLOCATIONS 0
#else
#define VORX_COUNTING_ALLOCATIONS 1
#endif

namespace {
thread_local bool t_counting = false;
thread_local int t_allocations = 0;
[[maybe_unused]] void note_allocation() {
  if (t_counting) ++t_allocations;
}
}  // namespace

#if VORX_COUNTING_ALLOCATIONS
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);

void* malloc(size_t n) {
  note_allocation();
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
  note_allocation();
  return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
  note_allocation();
  return __libc_realloc(p, n);
}
int posix_memalign(void** out, size_t align, size_t n) {
  note_allocation();
  void* p = __libc_memalign(align, n);
  if (p == nullptr) return 12;  // ENOMEM
  *out = p;
  return 0;
}
void* aligned_alloc(size_t align, size_t n) {
  note_allocation();
  return __libc_memalign(align, n);
}
void free(void* p) { __libc_free(p); }
}
#endif
