// PanicPayload: the message of a panic in flight, type-erased.
//
// A payload lives in the frame that started the panic until the unwinding
// bridge moves it to the heap with take_box. Its table, after the common
// release/size/alignment header, has the operations in this fixed order:
//
//   fmt       Display of the message;
//   take_box  moves the payload into a new heap box (an owned type-erased
//             value, RawAny) and leaves an emptied payload behind;
//   get       a borrowed view of the payload value (what a hook inspects);
//   as_str    the message when it is a static text, otherwise none.
//
// A payload type T gets its table from payload_table_for<T> when it has the
// members
//
//   fmt::Result fmt(fmt::Formatter& f);
//   RawAny take_box();
//   AnyRef get();
//   Option<Str> as_str();
#pragma once

#include "vorx/core/dyn/any.hpp"
#include "vorx/core/dyn/dyn.hpp"
#include "vorx/core/fmt/fwd.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::core::panicking {

struct PanicPayloadTable {
  DynHeader header;
  fmt::Result (*fmt)(void* self, fmt::Formatter& f);
  RawAny (*take_box)(void* self);
  AnyRef (*get)(void* self);
  Option<Str> (*as_str)(void* self);
};

namespace internal {
template <class T>
fmt::Result payload_fmt(void* self, fmt::Formatter& f) {
  return static_cast<T*>(self)->fmt(f);
}
template <class T>
RawAny payload_take_box(void* self) {
  return static_cast<T*>(self)->take_box();
}
template <class T>
AnyRef payload_get(void* self) {
  return static_cast<T*>(self)->get();
}
template <class T>
Option<Str> payload_as_str(void* self) {
  return static_cast<T*>(self)->as_str();
}
}  // namespace internal

template <class T>
inline constexpr PanicPayloadTable payload_table_for{
    dyn_header<T>(), &internal::payload_fmt<T>, &internal::payload_take_box<T>,
    &internal::payload_get<T>, &internal::payload_as_str<T>};

// A mutable borrowed payload: the object and its table.
struct PanicPayload {
  void* data;
  const PanicPayloadTable* table;

  template <class T>
  static PanicPayload of(T& payload) noexcept {
    return PanicPayload{&payload, &payload_table_for<T>};
  }

  fmt::Result fmt(fmt::Formatter& f) const { return table->fmt(data, f); }
  RawAny take_box() const { return table->take_box(data); }
  AnyRef get() const { return table->get(data); }
  Option<Str> as_str() const { return table->as_str(data); }
};

}  // namespace vorx::core::panicking
