// The exported allocation entry points that compiled code calls by name.
#include "vorx/alloc/alloc/global.hpp"
#include "vorx/std/alloc/alloc_error_hook.hpp"

namespace __vorxc {

using vorx::usize;

void* __vorx_alloc(usize size, usize align) { return __rdl_alloc(size, align); }

// The size and alignment repeat those of the allocation: an Exception is released with 64 and 16,
// the layout it was allocated with.
void __vorx_dealloc(void* ptr, usize size, usize align) { __rdl_dealloc(ptr, size, align); }

void* __vorx_realloc(void* ptr, usize old_size, usize align, usize new_size) {
  return __rdl_realloc(ptr, old_size, align, new_size);
}

void* __vorx_alloc_zeroed(usize size, usize align) { return __rdl_alloc_zeroed(size, align); }

// Does not return: vorx_oom runs the hook with this layout, then aborts the process.
void __vorx_alloc_error_handler(usize size, usize align) {
  vorx::alloc::vorx_oom(vorx::alloc::alloc::Layout{size, align});
}

void __vorx_no_alloc_shim_is_unstable_v2() {}

}  // namespace __vorxc
