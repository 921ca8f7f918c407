// Type-erased error objects: what an I/O error of the custom form holds.
//
// Any type with Display and Debug can be an error object. It may also name
// the error that caused it by providing a member
//
//   Option<core::error::ErrorRef> source() const;
//
// ErrorRef is a borrowed view of an error object (data plus table); the
// table starts with the common header, then the operations in a fixed
// order so that separately compiled code can call them.
#pragma once

#include <concepts>

#include "vorx/core/dyn/dyn.hpp"
#include "vorx/core/fmt/fwd.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/result/result.hpp"

namespace vorx::core::error {

struct ErrorRef;

struct ErrorVTable {
  DynHeader header;
  fmt::FmtFn debug;
  fmt::FmtFn display;
  // The error this one was caused by, if it says so.
  Option<ErrorRef> (*source)(const void* self);
  // The older name of the same question; answers as source does.
  Option<ErrorRef> (*cause)(const void* self);
  TypeId type_id;
};

// A borrowed error object.
struct ErrorRef {
  const void* data;
  const ErrorVTable* table;

  Option<ErrorRef> source() const { return table->source(data); }
  TypeId type_id() const noexcept { return table->type_id; }
  // The object as a T, when it is one.
  template <class T>
  const T* downcast() const noexcept {
    return table->type_id == TypeId::of<T>() ? static_cast<const T*>(data) : nullptr;
  }
};

template <class T>
concept HasErrorSource = requires(const T& e) {
  { e.source() } -> std::convertible_to<Option<ErrorRef>>;
};

namespace internal {
template <class T>
fmt::Result debug_error(const void* self, fmt::Formatter& f) {
  return fmt::Debug<T>::fmt(*static_cast<const T*>(self), f);
}
template <class T>
fmt::Result display_error(const void* self, fmt::Formatter& f) {
  return fmt::Display<T>::fmt(*static_cast<const T*>(self), f);
}
template <class T>
Option<ErrorRef> error_source(const void* self) {
  if constexpr (HasErrorSource<T>) return static_cast<const T*>(self)->source();
  else return None;
}
}  // namespace internal

// The table describing T as an error object.
template <class T>
inline constexpr ErrorVTable error_vtable{dyn_header<T>(),           &internal::debug_error<T>,
                                          &internal::display_error<T>, &internal::error_source<T>,
                                          &internal::error_source<T>,  TypeId::of<T>()};

// A view of `error` as an error object.
template <class T>
ErrorRef error_ref(const T& error) noexcept {
  return ErrorRef{&error, &error_vtable<T>};
}

}  // namespace vorx::core::error

namespace vorx::core::fmt {
// A borrowed error object prints as the object does.
template <>
struct Display<core::error::ErrorRef> {
  static Result fmt(const core::error::ErrorRef& e, Formatter& f) { return e.table->display(e.data, f); }
};
template <>
struct Debug<core::error::ErrorRef> {
  static Result fmt(const core::error::ErrorRef& e, Formatter& f) { return e.table->debug(e.data, f); }
};
}  // namespace vorx::core::fmt
