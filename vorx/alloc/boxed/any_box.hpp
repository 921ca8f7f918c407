// AnyBox: an owned value of any type on the library heap, which can be asked
// for its type and viewed or taken back as that type.
//
//   vorx::AnyBox b = vorx::AnyBox::make(vorx::Str("boom"));
//   if (const vorx::Str* s = b.downcast_ref<vorx::Str>()) print(*s);
//
// Panic payloads are AnyBoxes: catch_unwind returns one, resume_unwind takes
// one. The raw form (RawAny) is what crosses the binary interface.
#pragma once

#include <utility>

#include "vorx/alloc/boxed/box.hpp"
#include "vorx/core/dyn/any.hpp"
#include "vorx/core/fmt/formatter.hpp"

namespace vorx::alloc {

class AnyBox {
 public:
  // Moves `value` to the heap.
  template <class T>
  static AnyBox make(T value) {
    return AnyBox(DynBox<core::AnyTable>::make(std::move(value), &core::any_table_for<T>));
  }
  // Takes ownership of a raw value (allocated through the entry points with
  // the size and alignment its table records).
  static AnyBox from_raw(core::RawAny raw) noexcept {
    return AnyBox(DynBox<core::AnyTable>::from_raw(raw.data, raw.table));
  }

  AnyBox(AnyBox&&) noexcept = default;
  AnyBox& operator=(AnyBox&&) noexcept(false) = default;

  // Gives up ownership; whoever receives the raw value frees it.
  core::RawAny into_raw() && noexcept {
    const core::AnyTable* table = box_.table();
    return core::RawAny{std::move(box_).into_raw(), table};
  }

  core::AnyRef as_ref() const noexcept { return core::AnyRef{box_.data(), box_.table()}; }
  core::TypeId type_id() const { return as_ref().type_id(); }
  template <class T>
  bool is() const {
    return as_ref().is<T>();
  }
  // The value as a T, or null when it is of another type.
  template <class T>
  const T* downcast_ref() const {
    return as_ref().downcast_ref<T>();
  }
  template <class T>
  T* downcast_mut() {
    return is<T>() ? static_cast<T*>(box_.data()) : nullptr;
  }

  // "Any { .. }": the value's type is not known here, so its contents are
  // not shown (a panic payload's message is: panic::payload_as_str).
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const { return f.write_str("Any { .. }"); }

 private:
  explicit AnyBox(DynBox<core::AnyTable> box) noexcept : box_(std::move(box)) {}
  DynBox<core::AnyTable> box_;
};

}  // namespace vorx::alloc

namespace vorx {
using alloc::AnyBox;
}
