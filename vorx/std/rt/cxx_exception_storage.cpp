// Storage for C++ exception objects, which the runtime never creates.
//
// The library is compiled with exceptions enabled (so destructors run while
// a panic unwinds) but never throws. Linking the C++ support library's own
// exception allocator would cost every program a heap allocation at load
// (its emergency pool), so these definitions take its place inside the
// library. They are hidden: a program's own C++ code keeps its own support
// library. Only the shared object is built with this file.
#include <cstddef>

#include "vorx/std/sys/pal/unix/fatal.hpp"

namespace {
[[noreturn]] void no_cxx_exceptions() {
  vorx::sys::pal::unix::fatal_runtime_error("the runtime does not throw C++ exceptions");
}
}  // namespace

extern "C" {
void* __cxa_allocate_exception(std::size_t) noexcept { no_cxx_exceptions(); }
void __cxa_free_exception(void*) noexcept { no_cxx_exceptions(); }
void* __cxa_allocate_dependent_exception() noexcept { no_cxx_exceptions(); }
void __cxa_free_dependent_exception(void*) noexcept { no_cxx_exceptions(); }
}
