// Vec<T>: a growable array on the library heap.
//
//   Vec<int> v;
//   v.push(1);
//   v.extend_from_slice({2, 3});
//   for (int x : v) ...
//
// Memory comes from the __vorx_* entry points. Growth past the largest
// request panics with "capacity overflow"; an allocation failure reports and
// aborts. Indexing is bounds-checked.
#pragma once

#include <cstring>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <utility>

#include "vorx/alloc/alloc/global.hpp"
#include "vorx/alloc/raw_vec/raw_vec.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/panicking/location.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/core/slice/slice.hpp"

namespace vorx::alloc {

template <class T>
class Vec {
  // Elements that may be moved with memcpy, so that growth can use realloc.
  static constexpr bool kRelocatable = std::is_trivially_copyable_v<T>;

 public:
  using value_type = T;

  constexpr Vec() noexcept = default;
  static Vec with_capacity(usize capacity) {
    Vec v;
    v.reserve_exact(capacity);
    return v;
  }
  Vec(std::initializer_list<T> items) { extend_from_slice(Slice<const T>(items.begin(), items.size())); }
  Vec(const Vec& other) requires std::is_copy_constructible_v<T> {
    extend_from_slice(other.as_slice());
  }
  Vec(Vec&& other) noexcept
      : ptr_(std::exchange(other.ptr_, nullptr)),
        len_(std::exchange(other.len_, 0)),
        cap_(std::exchange(other.cap_, 0)) {}
  Vec& operator=(Vec other) noexcept {
    swap(other);
    return *this;
  }
  ~Vec() {
    clear();
    if (cap_ != 0) __vorxc::__vorx_dealloc(ptr_, cap_ * sizeof(T), alignof(T));
  }
  void swap(Vec& other) noexcept {
    std::swap(ptr_, other.ptr_);
    std::swap(len_, other.len_);
    std::swap(cap_, other.cap_);
  }

  T* data() noexcept { return ptr_; }
  const T* data() const noexcept { return ptr_; }
  usize size() const noexcept { return len_; }
  usize len() const noexcept { return len_; }
  usize capacity() const noexcept { return cap_; }
  bool is_empty() const noexcept { return len_ == 0; }
  T* begin() noexcept { return ptr_; }
  T* end() noexcept { return ptr_ + len_; }
  const T* begin() const noexcept { return ptr_; }
  const T* end() const noexcept { return ptr_ + len_; }
  Slice<T> as_slice() noexcept { return Slice<T>(ptr_, len_); }
  Slice<const T> as_slice() const noexcept { return Slice<const T>(ptr_, len_); }
  operator Slice<const T>() const noexcept { return as_slice(); }

  T& operator[](usize i) {
    if (i >= len_) [[unlikely]] core::panicking::panic_bounds_check(i, len_, core::panicking::Location::caller());
    return ptr_[i];
  }
  const T& operator[](usize i) const {
    if (i >= len_) [[unlikely]] core::panicking::panic_bounds_check(i, len_, core::panicking::Location::caller());
    return ptr_[i];
  }
  core::Option<T&> get(usize i) noexcept { return as_slice().get(i); }
  core::Option<const T&> get(usize i) const noexcept { return as_slice().get(i); }
  core::Option<T&> last() noexcept { return len_ ? core::SomeRef(ptr_[len_ - 1]) : core::Option<T&>(); }

  // Room for `additional` more elements, growing geometrically.
  void reserve(usize additional) {
    if (cap_ - len_ < additional) grow_or_fail(additional, false);
  }
  void reserve_exact(usize additional) {
    if (cap_ - len_ < additional) grow_or_fail(additional, true);
  }
  core::Result<void, raw_vec::TryReserveError> try_reserve(usize additional) {
    if (cap_ - len_ >= additional) return core::Ok();
    return grow(additional, false);
  }

  T& push(T value) {
    if (len_ == cap_) [[unlikely]] grow_or_fail(1, false);
    T* slot = std::construct_at(ptr_ + len_, std::move(value));
    ++len_;
    return *slot;
  }
  template <class... A>
  T& emplace(A&&... args) {
    if (len_ == cap_) [[unlikely]] grow_or_fail(1, false);
    T* slot = std::construct_at(ptr_ + len_, std::forward<A>(args)...);
    ++len_;
    return *slot;
  }
  core::Option<T> pop() {
    if (len_ == 0) return core::None;
    --len_;
    core::Option<T> out = core::Some(std::move(ptr_[len_]));
    std::destroy_at(ptr_ + len_);
    return out;
  }
  void extend_from_slice(Slice<const T> items) {
    reserve(items.size());
    if constexpr (kRelocatable) {
      if (items.size()) std::memcpy(static_cast<void*>(ptr_ + len_), items.data(), items.size() * sizeof(T));
      len_ += items.size();
    } else {
      for (const T& item : items) {
        std::construct_at(ptr_ + len_, item);
        ++len_;
      }
    }
  }
  // Inserts at `index` (at most len), shifting later elements up.
  void insert(usize index, T value) {
    if (index > len_) [[unlikely]] core::panicking::panic("insertion index is out of bounds", core::panicking::Location::caller());
    if (len_ == cap_) grow_or_fail(1, false);
    if (index == len_) {
      std::construct_at(ptr_ + len_, std::move(value));
    } else {
      std::construct_at(ptr_ + len_, std::move(ptr_[len_ - 1]));
      for (usize i = len_ - 1; i > index; --i) ptr_[i] = std::move(ptr_[i - 1]);
      ptr_[index] = std::move(value);
    }
    ++len_;
  }
  // Removes and returns the element at `index`, shifting later ones down.
  T remove(usize index) {
    if (index >= len_) [[unlikely]] core::panicking::panic("removal index is out of bounds", core::panicking::Location::caller());
    T out = std::move(ptr_[index]);
    for (usize i = index; i + 1 < len_; ++i) ptr_[i] = std::move(ptr_[i + 1]);
    --len_;
    std::destroy_at(ptr_ + len_);
    return out;
  }
  void truncate(usize len) {
    while (len_ > len) {
      --len_;
      std::destroy_at(ptr_ + len_);
    }
  }
  void clear() { truncate(0); }
  void resize(usize len, const T& value) {
    if (len <= len_) return truncate(len);
    reserve(len - len_);
    while (len_ < len) {
      std::construct_at(ptr_ + len_, value);
      ++len_;
    }
  }
  // Sets the length without constructing or destroying anything; the caller
  // has initialised elements [0, len) within the capacity.
  void set_len(usize len) noexcept { len_ = len; }

  friend bool operator==(const Vec& a, const Vec& b) {
    if (a.len_ != b.len_) return false;
    for (usize i = 0; i < a.len_; ++i)
      if (!(a.ptr_[i] == b.ptr_[i])) return false;
    return true;
  }

 private:
  void grow_or_fail(usize additional, bool exact) {
    auto r = grow(additional, exact);
    if (r.is_err()) [[unlikely]] raw_vec::handle_error(r.error());
  }

  core::Result<void, raw_vec::TryReserveError> grow(usize additional, bool exact) {
    usize new_cap;
    if (exact) {
      if (additional > SIZE_MAX - len_) return core::Err(raw_vec::TryReserveError{true, {0, 0}});
      new_cap = len_ + additional;
    } else {
      auto c = raw_vec::amortized_capacity(cap_, len_, additional, sizeof(T));
      if (c.is_err()) return std::move(c).err();
      new_cap = c.value();
    }
    auto layout = raw_vec::array_layout(new_cap, sizeof(T), alignof(T));
    if (layout.is_err()) return std::move(layout).err();
    const alloc::Layout l = layout.value();
    T* fresh;
    if (kRelocatable && cap_ != 0) {
      fresh = static_cast<T*>(__vorxc::__vorx_realloc(ptr_, cap_ * sizeof(T), alignof(T), l.size));
      if (fresh == nullptr) return core::Err(raw_vec::TryReserveError{false, l});
    } else {
      fresh = static_cast<T*>(__vorxc::__vorx_alloc(l.size, l.align));
      if (fresh == nullptr) return core::Err(raw_vec::TryReserveError{false, l});
      if (cap_ != 0) {
        for (usize i = 0; i < len_; ++i) {
          std::construct_at(fresh + i, std::move(ptr_[i]));
          std::destroy_at(ptr_ + i);
        }
        __vorxc::__vorx_dealloc(ptr_, cap_ * sizeof(T), alignof(T));
      }
    }
    ptr_ = fresh;
    cap_ = new_cap;
    return core::Ok();
  }

  T* ptr_ = nullptr;
  usize len_ = 0;
  usize cap_ = 0;
};

}  // namespace vorx::alloc

namespace vorx {
using alloc::Vec;
}
