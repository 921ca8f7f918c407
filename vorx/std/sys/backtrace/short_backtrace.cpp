#include "vorx/std/sys/backtrace/short_backtrace.hpp"

namespace vorx::sys::backtrace {

[[gnu::noinline]] void __vorx_end_short_backtrace(void (*body)(const void*), const void* data) {
  body(data);
  // Keeps the call a call (not a tail jump), so this frame stays on the
  // stack for the backtrace printer to find.
  asm volatile("" ::: "memory");
  __builtin_unreachable();
}

}  // namespace vorx::sys::backtrace
