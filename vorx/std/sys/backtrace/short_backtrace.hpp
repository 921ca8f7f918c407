// The frame that marks where a short backtrace ends.
//
// A printed backtrace in the short style leaves out the frames of the panic
// machinery: everything from the top of the stack down to and including
// the frame of __vorx_end_short_backtrace. The panic handler runs its body
// inside one.
#pragma once

namespace vorx::sys::backtrace {

// Calls body(data) in a frame of its own that the compiler neither inlines
// nor replaces by a jump. body does not return.
[[noreturn]] void __vorx_end_short_backtrace(void (*body)(const void* data), const void* data);

// The same for a callable known where the marker is instantiated: the
// callable's body is inlined into the marker's frame, so that the two are
// a single frame for an unwinder to walk. body does not return.
template <class F>
[[noreturn, gnu::noinline]] void __vorx_end_short_backtrace(F body) {
  body();
  asm volatile("" ::: "memory");
  __builtin_unreachable();
}

}  // namespace vorx::sys::backtrace
