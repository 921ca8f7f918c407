// Slice<T>: a borrowed view of contiguous values (pointer and count).
//
// Indexing is bounds-checked and panics with the bounds message at the
// caller's line; get() returns None instead.
#pragma once

#include <initializer_list>
#include <type_traits>

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/panicking/fwd.hpp"
#include "vorx/core/panicking/location.hpp"
#include "vorx/core/slice/index.hpp"

namespace vorx::core {

namespace panicking {
// The failure of a checked index, out of line: the Location is made here, so
// the access that succeeds neither builds it nor saves registers for it.
[[noreturn]] VORX_COLD inline void index_out_of_bounds(usize index, usize len, SourceLocation where) {
  panic_bounds_check(index, len, Location::caller(where));
}
}  // namespace panicking

template <class T>
class Slice {
 public:
  using value_type = T;

  constexpr Slice() noexcept : data_(nullptr), size_(0) {}
  constexpr Slice(T* data, usize size) noexcept : data_(data), size_(size) {}
  template <usize N>
  constexpr Slice(T (&array)[N]) noexcept : data_(array), size_(N) {}
  // A slice of const values views an initializer list for the duration of
  // the full expression.
  constexpr Slice(std::initializer_list<std::remove_const_t<T>> list) noexcept
    requires std::is_const_v<T>
      : data_(list.begin()), size_(list.size()) {}
  // A Slice<T> converts to a Slice<const T>.
  template <class U>
    requires(std::is_same_v<const U, T> && !std::is_same_v<U, T>)
  constexpr Slice(Slice<U> other) noexcept : data_(other.data()), size_(other.size()) {}

  constexpr T* data() const noexcept { return data_; }
  constexpr usize size() const noexcept { return size_; }
  constexpr usize len() const noexcept { return size_; }
  constexpr bool is_empty() const noexcept { return size_ == 0; }
  constexpr T* begin() const noexcept { return data_; }
  constexpr T* end() const noexcept { return data_ + size_; }

  // Element `i`; out of bounds panics at the caller's line.
  constexpr T& operator[](Index i) const {
    if (i.value >= size_) [[unlikely]]
      panicking::index_out_of_bounds(i.value, size_, i.where);
    return data_[i.value];
  }
  constexpr Option<T&> get(usize index) const noexcept {
    return index < size_ ? Option<T&>::from_ptr(data_ + index) : Option<T&>();
  }
  // Elements [from, from + count) without bounds checks.
  constexpr Slice subslice_unchecked(usize from, usize count) const noexcept {
    return Slice(data_ + from, count);
  }

 private:
  T* data_;
  usize size_;
};

}  // namespace vorx::core

namespace vorx {
using core::Slice;
}
