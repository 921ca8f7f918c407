// Vec<T>: a growable array on the library heap.
//
//   Vec<int> v;
//   v.push(1);
//   v.extend_from_slice({2, 3});
//   for (int x : v) ...
//
// Memory comes from the __vorx_* entry points. Growth past the largest
// request panics with "capacity overflow"; an allocation failure reports and
// aborts. Indexing is bounds-checked and reports the caller's line. Vecs
// compare (==, and <=> element by element) and hash (std::hash) where their
// elements do.
//
// Panic safety: when an element's copy, move, assignment or destructor
// panics, the vector stays valid (every element it holds is a live object,
// none leaked, none destroyed twice) and no block is lost. Growth moves
// elements when their move cannot panic and copies them otherwise, so a
// panic during growth leaves the old elements as they were. An argument may
// point into the vector itself (`v.resize(10, v[0])`,
// `v.extend_from_slice(v.as_slice())`, `v.emplace(v[0])`): it is read
// before the old block goes. The destructor is noexcept exactly when T's is.
#pragma once

#include <compare>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <type_traits>
#include <utility>

#include "vorx/alloc/alloc/free_on_exit.hpp"
#include "vorx/alloc/alloc/global.hpp"
#include "vorx/alloc/raw_vec/raw_vec.hpp"
#include "vorx/alloc/vec/internal/uninit.hpp"
#include "vorx/core/base/construct.hpp"
#include "vorx/core/base/traits.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/panicking/location.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/core/slice/index.hpp"
#include "vorx/core/slice/slice.hpp"

namespace vorx::alloc {

template <class T>
class Vec {
  // Elements that may be moved with memcpy, so that growth can use realloc.
  static constexpr bool RELOCATABLE = core::traits::is_trivially_copyable<T>;
  // Elements whose copy is a memcpy: trivially copyable and copyable at all.
  static constexpr bool MEMCPY_COPY = RELOCATABLE && core::traits::is_copy_constructible<T>;
  static constexpr bool NOTHROW_DESTROY = core::traits::is_nothrow_destructible<T>;

 public:
  using value_type = T;

  constexpr Vec() noexcept = default;
  static Vec with_capacity(usize capacity) {
    Vec v;
    v.reserve_exact(capacity);
    return v;
  }
  // The delegation makes the vector complete before the first copy, so that
  // a copy that panics runs the destructor on what was built.
  Vec(std::initializer_list<T> items) requires core::traits::is_copy_constructible<T> : Vec() {
    extend_from_slice(Slice<const T>(items.begin(), items.size()));
  }
  Vec(const Vec& other) requires core::traits::is_copy_constructible<T> : Vec() {
    extend_from_slice(other.as_slice());
  }
  Vec(Vec&& other) noexcept
      : ptr_(std::exchange(other.ptr_, nullptr)),
        len_(std::exchange(other.len_, 0)),
        cap_(std::exchange(other.cap_, 0)) {}
  // By value: the copy (or move) is made before this vector changes.
  Vec& operator=(Vec other) noexcept(NOTHROW_DESTROY) {
    swap(other);
    return *this;
  }
  ~Vec() noexcept(NOTHROW_DESTROY) {
    // The block goes back even when an element's destructor panics.
    const alloc::FreeOnExit block{cap_ != 0 ? ptr_ : nullptr, cap_ * sizeof(T), alignof(T)};
    internal::destroy_range(ptr_, ptr_ + len_);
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

  // Element `i`; out of bounds panics at the caller's line.
  T& operator[](core::Index i) {
    if (i.value >= len_) [[unlikely]] core::panicking::index_out_of_bounds(i.value, len_, i.where);
    return ptr_[i.value];
  }
  const T& operator[](core::Index i) const {
    if (i.value >= len_) [[unlikely]] core::panicking::index_out_of_bounds(i.value, len_, i.where);
    return ptr_[i.value];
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

  T& push(T value) { return emplace(std::move(value)); }
  // Builds an element from `args` at the end. The arguments may refer to
  // elements of this vector: on a full vector the new element is built in
  // the new block before the old one goes.
  template <class... A>
  T& emplace(A&&... args) {
    if (len_ == cap_) [[unlikely]] return grow_emplace(std::forward<A>(args)...);
    T* slot = core::construct_at(ptr_ + len_, std::forward<A>(args)...);
    ++len_;
    return *slot;
  }
  core::Option<T> pop() {
    core::Option<T> out;
    if (len_ == 0) return out;
    // Moved out first: a move that panics leaves the element in place.
    out.emplace(std::move(ptr_[len_ - 1]));
    --len_;
    core::destroy_at(ptr_ + len_);
    return out;
  }
  // Appends copies of `items`, which may be (part of) this vector.
  void extend_from_slice(Slice<const T> items) requires core::traits::is_copy_constructible<T> {
    const T* from = reserve_keeping(items.size(), items.data());
    if constexpr (MEMCPY_COPY) {
      if (items.size()) std::memcpy(static_cast<void*>(ptr_ + len_), from, items.size() * sizeof(T));
      len_ += items.size();
    } else {
      for (usize i = 0; i < items.size(); ++i) {
        core::construct_at(ptr_ + len_, from[i]);
        ++len_;
      }
    }
  }
  // Inserts at `index` (at most len), shifting later elements up.
  void insert(usize index, T value, core::panicking::Location loc = core::panicking::Location::caller()) {
    if (index > len_) [[unlikely]] core::panicking::panic("insertion index is out of bounds", loc);
    if (len_ == cap_) grow_or_fail(1, false);
    if constexpr (RELOCATABLE) {
      std::memmove(static_cast<void*>(ptr_ + index + 1), static_cast<const void*>(ptr_ + index),
                   (len_ - index) * sizeof(T));
      core::construct_at(ptr_ + index, std::move(value));
      ++len_;
    } else if (index == len_) {
      core::construct_at(ptr_ + len_, std::move(value));
      ++len_;
    } else {
      // The new last slot is counted as soon as it exists, so a shifting
      // assignment that panics leaves it owned.
      core::construct_at(ptr_ + len_, std::move(ptr_[len_ - 1]));
      ++len_;
      for (usize i = len_ - 2; i > index; --i) ptr_[i] = std::move(ptr_[i - 1]);
      ptr_[index] = std::move(value);
    }
  }
  // Removes and returns the element at `index`, shifting later ones down.
  T remove(usize index, core::panicking::Location loc = core::panicking::Location::caller()) {
    if (index >= len_) [[unlikely]] core::panicking::panic("removal index is out of bounds", loc);
    T out = std::move(ptr_[index]);
    for (usize i = index; i + 1 < len_; ++i) ptr_[i] = std::move(ptr_[i + 1]);
    --len_;
    core::destroy_at(ptr_ + len_);
    return out;
  }
  // Destroys the elements from `len` on; the length drops first, so a
  // destructor that panics leaves a shorter, valid vector.
  void truncate(usize len) noexcept(NOTHROW_DESTROY) {
    if (len >= len_) return;
    const usize old = std::exchange(len_, len);
    internal::destroy_range(ptr_ + len, ptr_ + old);
  }
  void clear() noexcept(NOTHROW_DESTROY) { truncate(0); }
  // Grows with copies of `value` (which may be an element of this vector)
  // or truncates to `len`.
  void resize(usize len, const T& value) requires core::traits::is_copy_constructible<T> {
    if (len <= len_) return truncate(len);
    const T* from = reserve_keeping(len - len_, core::addressof(value));
    while (len_ < len) {
      core::construct_at(ptr_ + len_, *from);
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
  // Element by element; a shorter prefix orders first.
  friend auto operator<=>(const Vec& a, const Vec& b) requires std::three_way_comparable<T> {
    const usize n = a.len_ < b.len_ ? a.len_ : b.len_;
    for (usize i = 0; i < n; ++i)
      if (auto c = a.ptr_[i] <=> b.ptr_[i]; c != 0) return c;
    return std::compare_three_way_result_t<T>(a.len_ <=> b.len_);
  }

 private:
  bool holds(const T* p) const noexcept {
    const auto addr = reinterpret_cast<std::uintptr_t>(p);
    const auto base = reinterpret_cast<std::uintptr_t>(ptr_);
    return addr - base < len_ * sizeof(T);
  }
  // reserve(additional), returning where `arg` is afterwards: an argument
  // inside this vector moves with its element.
  const T* reserve_keeping(usize additional, const T* arg) {
    if (cap_ - len_ >= additional) return arg;
    const bool inside = holds(arg);
    const usize at = inside ? static_cast<usize>(arg - ptr_) : 0;
    grow_or_fail(additional, false);
    return inside ? ptr_ + at : arg;
  }

  void grow_or_fail(usize additional, bool exact) {
    auto r = grow(additional, exact);
    if (r.is_err()) [[unlikely]] raw_vec::handle_error(r.error());
  }
  core::Result<usize, raw_vec::TryReserveError> next_capacity(usize additional, bool exact) const {
    if (!exact) return raw_vec::amortized_capacity(cap_, len_, additional, sizeof(T));
    if (additional > SIZE_MAX - len_) return core::Err(raw_vec::TryReserveError{true, {0, 0}});
    return core::Ok(len_ + additional);
  }

  core::Result<void, raw_vec::TryReserveError> grow(usize additional, bool exact) {
    return reallocate(additional, exact, NoExtra{});
  }

  template <class... A>
  T& grow_emplace(A&&... args) {
    if constexpr (RELOCATABLE) {
      // Cheap to build aside; the arguments are read before realloc frees them.
      T value(std::forward<A>(args)...);
      grow_or_fail(1, false);
      T* slot = core::construct_at(ptr_ + len_, std::move(value));
      ++len_;
      return *slot;
    } else {
      auto r = reallocate(1, false, [&](T* slot) { core::construct_at(slot, std::forward<A>(args)...); });
      if (r.is_err()) [[unlikely]] raw_vec::handle_error(r.error());
      return ptr_[len_ - 1];
    }
  }

  // Moves the elements to a block with room for `additional` more. `extra`
  // builds one more element just past them in the new block first (and the
  // length then counts it), while the old elements are still in place.
  struct NoExtra {};
  template <class Extra>
  core::Result<void, raw_vec::TryReserveError> reallocate(usize additional, bool exact, Extra&& extra) {
    auto c = next_capacity(additional, exact);
    if (c.is_err()) return std::move(c).err();
    const usize new_cap = c.value();
    auto layout = raw_vec::array_layout(new_cap, sizeof(T), alignof(T));
    if (layout.is_err()) return std::move(layout).err();
    const alloc::Layout l = layout.value();
    if constexpr (RELOCATABLE) {
      (void)extra;
      T* fresh = static_cast<T*>(cap_ != 0 ? __vorxc::__vorx_realloc(ptr_, cap_ * sizeof(T), alignof(T), l.size)
                                           : __vorxc::__vorx_alloc(l.size, l.align));
      if (fresh == nullptr) return core::Err(raw_vec::TryReserveError{false, l});
      ptr_ = fresh;
      cap_ = new_cap;
    } else {
      T* fresh = static_cast<T*>(__vorxc::__vorx_alloc(l.size, l.align));
      if (fresh == nullptr) return core::Err(raw_vec::TryReserveError{false, l});
      constexpr bool EXTRA = !std::is_same_v<std::remove_cvref_t<Extra>, NoExtra>;
      {
        // Until the new block is complete, a panic takes back what was built
        // there and the block itself; this vector still owns the old one.
        alloc::FreeOnExit block{fresh, l.size, l.align};
        internal::Built<T> added{fresh, len_, len_};
        if constexpr (EXTRA) {
          extra(fresh + len_);
          added.to = len_ + 1;
        }
        internal::Built<T> moved{fresh, 0, 0};
        for (usize i = 0; i < len_; ++i) {
          core::construct_at(fresh + i, internal::relocate_source(ptr_[i]));
          moved.to = i + 1;
        }
        moved.commit();
        added.commit();
        block.release();
      }
      T* old = std::exchange(ptr_, fresh);
      const usize old_len = len_;
      const alloc::FreeOnExit old_block{cap_ != 0 ? old : nullptr, cap_ * sizeof(T), alignof(T)};
      cap_ = new_cap;
      if constexpr (EXTRA) ++len_;
      internal::destroy_range(old, old + old_len);
    }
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

// A Vec hashes where its elements do: their hashes combined in order.
template <class T>
  requires requires(const T& v) { std::hash<T>{}(v); }
struct std::hash<vorx::alloc::Vec<T>> {
  std::size_t operator()(const vorx::alloc::Vec<T>& v) const
      noexcept(noexcept(std::hash<T>{}(std::declval<const T&>()))) {
    std::size_t h = v.len();
    for (const T& e : v) {
      // The 64-bit golden-ratio mix: order-sensitive, and a zero hash of an
      // element still moves the state.
      h ^= std::hash<T>{}(e) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    }
    return h;
  }
};
