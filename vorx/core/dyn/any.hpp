// Any: a borrowed reference to a value of any type that can say which type it
// is, and be viewed as that type again.
//
//   int x = 3;
//   vorx::core::AnyRef r = vorx::core::AnyRef::of(x);
//   if (const int* p = r.downcast_ref<int>()) use(*p);
//
// The table starts with the common release/size/alignment header and then
// reports the type's identity (TypeId, equal in every module of the
// process), so an AnyRef made by the library can be inspected by a program
// and the other way round. Panic payloads travel in this form.
#pragma once

#include "vorx/core/base/types.hpp"
#include "vorx/core/dyn/dyn.hpp"

namespace vorx::core {

// The operation table of a type-erased value that knows its type.
struct AnyTable {
  DynHeader header;
  TypeId (*type_id)(const void* self);
};

namespace internal {
template <class T>
TypeId any_type_id(const void*) noexcept {
  return TypeId::of<T>();
}
}  // namespace internal

// The table of T.
template <class T>
inline constexpr AnyTable any_table_for{dyn_header<T>(), &internal::any_type_id<T>};

// A borrowed view of a value with its table.
struct AnyRef {
  const void* data;
  const AnyTable* table;

  template <class T>
  static AnyRef of(const T& value) noexcept {
    return AnyRef{&value, &any_table_for<T>};
  }

  TypeId type_id() const { return table->type_id(data); }
  template <class T>
  bool is() const {
    return type_id() == TypeId::of<T>();
  }
  // The value as a T, or null when it is of another type.
  template <class T>
  const T* downcast_ref() const {
    return is<T>() ? static_cast<const T*>(data) : nullptr;
  }
};

// An owned type-erased value in raw form (data pointer and table), as it
// crosses the binary interface: inside the exception object, or from the
// catch clean-up to a catch frame. The owner frees it through the table's
// header; AnyBox (alloc/boxed/any_box.hpp) does that.
struct RawAny {
  void* data;
  const AnyTable* table;
};

}  // namespace vorx::core
