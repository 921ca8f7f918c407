// Wraps the C allocator of the including program: malloc and its siblings
// call note_c_allocation() and then the C library's own functions (free is
// passed through). The includer defines `void note_c_allocation()` before
// including this, in exactly one file of the program. Tests, benchmarks and
// fuzz targets count allocations through it.
//
// Not for sanitizer builds, whose runtime owns these entry points.
#pragma once

#include <errno.h>
#include <stddef.h>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);

void* malloc(size_t n) {
  note_c_allocation();
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
  note_c_allocation();
  return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
  note_c_allocation();
  return __libc_realloc(p, n);
}
int posix_memalign(void** out, size_t align, size_t n) {
  note_c_allocation();
  void* p = __libc_memalign(align, n);
  if (p == nullptr) return ENOMEM;
  *out = p;
  return 0;
}
void* aligned_alloc(size_t align, size_t n) {
  note_c_allocation();
  return __libc_memalign(align, n);
}
void* memalign(size_t align, size_t n) {
  note_c_allocation();
  return __libc_memalign(align, n);
}
void free(void* p) { __libc_free(p); }
}
