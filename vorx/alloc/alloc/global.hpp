// The allocation entry points and the Layout of a request.
//
// Every heap allocation in the process, the library's own included, goes
// through the four __vorx_* entry points below; compiled code calls them by
// name. A null result means failure; callers that cannot continue without the
// memory call handle_alloc_error(), which reports and aborts.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/option/option.hpp"

namespace __vorxc {
extern "C" {
VORX_API void* __vorx_alloc(vorx::usize size, vorx::usize align);
VORX_API void __vorx_dealloc(void* ptr, vorx::usize size, vorx::usize align);
VORX_API void* __vorx_realloc(void* ptr, vorx::usize old_size, vorx::usize align,
                              vorx::usize new_size);
VORX_API void* __vorx_alloc_zeroed(vorx::usize size, vorx::usize align);
[[noreturn]] VORX_API void __vorx_alloc_error_handler(vorx::usize size, vorx::usize align);
VORX_API void __vorx_no_alloc_shim_is_unstable_v2();

// The system allocator behind the entry points.
VORX_API void* __rdl_alloc(vorx::usize size, vorx::usize align);
VORX_API void __rdl_dealloc(void* ptr, vorx::usize size, vorx::usize align);
VORX_API void* __rdl_realloc(void* ptr, vorx::usize old_size, vorx::usize align,
                             vorx::usize new_size);
VORX_API void* __rdl_alloc_zeroed(vorx::usize size, vorx::usize align);
[[noreturn]] VORX_API void __rdl_alloc_error_handler(vorx::usize size, vorx::usize align);
}
}  // namespace __vorxc

namespace vorx::alloc::alloc {

// Size and alignment of an allocation request; align is a power of two.
struct Layout {
  usize size;
  usize align;

  friend constexpr bool operator==(const Layout&, const Layout&) noexcept = default;

  template <class T>
  static constexpr Layout of() noexcept {
    return {sizeof(T), alignof(T)};
  }
  // n values of T, or None when the size overflows the largest request
  // (isize::MAX rounded down to the alignment).
  template <class T>
  static constexpr core::Option<Layout> array(usize n) noexcept {
    constexpr usize max = static_cast<usize>(INTPTR_MAX) - (alignof(T) - 1);
    if (n != 0 && n > max / sizeof(T)) return core::None;
    return core::Some(Layout{n * sizeof(T), alignof(T)});
  }
};

// Reports a failed allocation of `layout` and aborts the process.
[[noreturn]] VORX_API VORX_COLD void handle_alloc_error(Layout layout);

// Allocates `layout`, or reports the failure and aborts.
inline void* allocate_or_abort(Layout layout) {
  void* p = __vorxc::__vorx_alloc(layout.size, layout.align);
  if (p == nullptr) [[unlikely]] handle_alloc_error(layout);
  return p;
}

}  // namespace vorx::alloc::alloc
