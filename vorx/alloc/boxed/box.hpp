// Box<T>: a single owned value on the library heap; DynBox<Table>: an owned
// type-erased object (data pointer plus operation table).
//
//   Box<Node> n = Box<Node>::make(1, 2);
//   n->value = 3;
//
// A DynBox frees through its table's header: release (the destructor), then
// the storage with the size and alignment recorded there.
#pragma once

#include <type_traits>
#include <utility>

#include "vorx/alloc/alloc/free_on_exit.hpp"
#include "vorx/alloc/alloc/global.hpp"
#include "vorx/core/base/construct.hpp"
#include "vorx/core/base/traits.hpp"
#include "vorx/core/dyn/dyn.hpp"

namespace vorx::alloc {

template <class T>
class Box {
 public:
  // A value built from `args` on the heap; a constructor that panics takes
  // the block back with it.
  template <class... A>
  static Box make(A&&... args) {
    void* p = alloc::allocate_or_abort(alloc::Layout::of<T>());
    alloc::FreeOnExit block{p, sizeof(T), alignof(T)};
    T* value = core::construct_at(static_cast<T*>(p), std::forward<A>(args)...);
    block.release();
    return Box(value);
  }
  // Takes ownership of a value allocated through the entry points with T's
  // layout.
  static Box from_raw(T* ptr) noexcept { return Box(ptr); }

  Box(Box&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
  Box& operator=(Box&& other) noexcept(core::traits::is_nothrow_destructible<T>) {
    if (this != &other) {
      reset();
      ptr_ = std::exchange(other.ptr_, nullptr);
    }
    return *this;
  }
  ~Box() noexcept(core::traits::is_nothrow_destructible<T>) { reset(); }

  T& operator*() const noexcept { return *ptr_; }
  T* operator->() const noexcept { return ptr_; }
  T* get() const noexcept { return ptr_; }
  // Gives up ownership; the caller frees with from_raw later.
  T* into_raw() && noexcept { return std::exchange(ptr_, nullptr); }

 private:
  explicit Box(T* ptr) noexcept : ptr_(ptr) {}
  void reset() noexcept(core::traits::is_nothrow_destructible<T>) {
    if (ptr_ == nullptr) return;
    T* ptr = std::exchange(ptr_, nullptr);
    // The storage goes back even when the destructor panics.
    const alloc::FreeOnExit storage{ptr, sizeof(T), alignof(T)};
    core::destroy_at(ptr);
  }
  T* ptr_;
};

// An owned type-erased object. Table must start with a core::DynHeader.
template <class Table>
class DynBox {
 public:
  // Moves `value` to the heap; `table` describes T. A move that panics
  // takes the block back with it.
  template <class T>
  static DynBox make(T value, const Table* table) {
    void* p = alloc::allocate_or_abort(alloc::Layout::of<T>());
    alloc::FreeOnExit block{p, sizeof(T), alignof(T)};
    core::construct_at(static_cast<T*>(p), std::move(value));
    block.release();
    return DynBox(p, table);
  }
  static DynBox from_raw(void* data, const Table* table) noexcept { return DynBox(data, table); }

  DynBox(DynBox&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)), table_(other.table_) {}
  // The object's destructor is unknown here and may panic (a panic payload,
  // a custom error): releasing lets such a panic unwind.
  DynBox& operator=(DynBox&& other) noexcept(false) {
    if (this != &other) {
      reset();
      data_ = std::exchange(other.data_, nullptr);
      table_ = other.table_;
    }
    return *this;
  }
  ~DynBox() noexcept(false) { reset(); }

  void* data() const noexcept { return data_; }
  const Table* table() const noexcept { return table_; }
  // Gives up ownership of the data pointer (the table is static).
  void* into_raw() && noexcept { return std::exchange(data_, nullptr); }

 private:
  DynBox(void* data, const Table* table) noexcept : data_(data), table_(table) {}
  const core::DynHeader& header() const noexcept {
    return *reinterpret_cast<const core::DynHeader*>(table_);
  }
  void reset() {
    if (data_ == nullptr) return;
    void* data = std::exchange(data_, nullptr);
    // The storage goes back even when the destructor panics.
    const alloc::FreeOnExit storage{data, header().size, header().align};
    if (header().release != nullptr) header().release(data);
  }
  void* data_;
  const Table* table_;
};

}  // namespace vorx::alloc

namespace vorx {
using alloc::Box;
using alloc::DynBox;
}  // namespace vorx
