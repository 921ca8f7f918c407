// Growth of contiguous buffers shared by Vec and String.
//
// The arithmetic is done once, out of line, on sizes in bytes; the containers
// stay thin templates over it.
#pragma once

#include "vorx/alloc/alloc/global.hpp"
#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/result/result.hpp"

namespace vorx::alloc::raw_vec {

// Why a buffer could not grow: the requested capacity overflows (no layout),
// or the allocator failed for `layout`.
struct TryReserveError {
  bool capacity_overflow;
  alloc::Layout layout;

  friend constexpr bool operator==(const TryReserveError&, const TryReserveError&) = default;
};

// Panics with "capacity overflow".
[[noreturn]] VORX_API VORX_COLD void capacity_overflow();
// Capacity overflow panics; an allocation failure reports and aborts.
[[noreturn]] VORX_API VORX_COLD void handle_error(TryReserveError error);

// The capacity to grow to for `additional` more elements beyond `len`:
// at least double the old capacity, and at least 8 elements for bytes, 4 for
// elements up to 1 KiB, 1 beyond. Capacity overflow when len + additional
// overflows.
VORX_API core::Result<usize, TryReserveError> amortized_capacity(usize capacity, usize len,
                                                                 usize additional,
                                                                 usize elem_size);
// The layout of `capacity` elements, or capacity overflow when it exceeds the
// largest request (isize::MAX rounded down to the alignment).
VORX_API core::Result<alloc::Layout, TryReserveError> array_layout(usize capacity, usize elem_size,
                                                                   usize align);

}  // namespace vorx::alloc::raw_vec
