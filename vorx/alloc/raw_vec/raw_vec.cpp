/*
 * Does the size arithmetic for growing buffers: amortized_capacity picks an element count,
 * array_layout turns a count into a checked byte size, and handle_error turns either one's error
 * into a panic.
 */
#include "vorx/alloc/raw_vec/raw_vec.hpp"

#include "vorx/core/option/option.hpp"

namespace vorx::alloc::raw_vec {

void capacity_overflow() {
  core::panicking::panic("capacity overflow", core::panicking::Location::caller());
}

void handle_error(TryReserveError error) {
  // Does not return, so the placeholder {0, 0} layout of an overflow error never reaches
  // handle_alloc_error.
  if (error.capacity_overflow) capacity_overflow();
  alloc::handle_alloc_error(error.layout);
}

core::Result<usize, TryReserveError> amortized_capacity(usize capacity, usize len,
                                                        usize additional, usize elem_size) {
  if (additional > SIZE_MAX - len) return core::Err(TryReserveError{true, {0, 0}});
  const usize required = len + additional;
  const usize doubled = capacity > SIZE_MAX / 2 ? SIZE_MAX : capacity * 2;
  const usize min_non_zero = elem_size == 1 ? 8 : elem_size <= 1024 ? 4 : 1;
  // With capacity 4, len 4 and additional 1, required is 5 and doubled is 8, so 8 wins.
  usize cap = required > doubled ? required : doubled;
  if (cap < min_non_zero) cap = min_non_zero;
  return core::Ok(cap);
}

core::Result<alloc::Layout, TryReserveError> array_layout(usize capacity, usize elem_size,
                                                          usize align) {
  const usize max = static_cast<usize>(INTPTR_MAX) - (align - 1);
  // Dividing avoids overflow in the check itself, so the product below cannot wrap.
  if (elem_size != 0 && capacity > max / elem_size) return core::Err(TryReserveError{true, {0, 0}});
  return core::Ok(alloc::Layout{capacity * elem_size, align});
}

}  // namespace vorx::alloc::raw_vec
