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
[[maybe_unused]] void note_c_allocation() {
  if (t_counting) ++t_allocations;
}
}  // namespace

#if VORX_COUNTING_ALLOCATIONS
#include "tests/support/wrapped_c_allocator.hpp"
#endif
