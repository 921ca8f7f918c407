// Building and destroying runs of elements in raw storage, so that a copy,
// move or destructor that panics part-way leaves every element destroyed
// exactly once and no block behind.
#pragma once

#include <type_traits>

#include "vorx/core/base/construct.hpp"
#include "vorx/core/base/traits.hpp"
#include "vorx/core/base/types.hpp"

namespace vorx::alloc::internal {

// Destroys [first, last). When a destructor panics, the rest are destroyed
// while the panic unwinds (a second panic there ends the process, as any
// panic during unwinding does).
template <class T>
void destroy_range(T* first, T* last) noexcept(core::traits::is_nothrow_destructible<T>) {
  if constexpr (core::traits::is_trivially_destructible<T>) {
    (void)first;
    (void)last;
  } else if constexpr (core::traits::is_nothrow_destructible<T>) {
    for (; first != last; ++first) core::destroy_at(first);
  } else {
    struct Rest {
      T* next;
      T* last;
      ~Rest() {
        while (next != last) core::destroy_at(next++);
      }
    } rest{first, last};
    while (rest.next != rest.last) core::destroy_at(rest.next++);
  }
}

// Elements [base + from, base + to) built so far; destroyed unless the
// building completes and commit() is called.
template <class T>
struct Built {
  T* base;
  usize from;
  usize to;

  Built(T* block, usize first, usize last) noexcept : base(block), from(first), to(last) {}
  Built(const Built&) = delete;
  Built& operator=(const Built&) = delete;
  ~Built() { destroy_range(base + from, base + to); }
  void commit() noexcept { from = to; }
};

// The growth constructor for element i of a new block: a move, unless the
// move may panic and a copy is possible, in which case the old elements stay
// untouched until the new block is complete.
template <class T>
constexpr auto&& relocate_source(T& element) noexcept {
  if constexpr (core::traits::is_nothrow_move_constructible<T> || !core::traits::is_copy_constructible<T>) {
    return static_cast<T&&>(element);
  } else {
    return static_cast<const T&>(element);
  }
}

}  // namespace vorx::alloc::internal
