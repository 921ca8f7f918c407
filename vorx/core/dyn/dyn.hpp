// Type-erased objects: a data pointer plus a pointer to a table of operations.
//
// Every table starts with the same three entries (release, size, alignment);
// the operations of the particular interface follow in their fixed order.
// Sinks, error objects, panic payloads and boxed callables are all built this
// way, so that separately compiled code can call them through the table.
//
//   struct SinkTable {
//     vorx::core::DynHeader header;
//     Result (*write_str)(void* self, Str text);
//   };
//   template <class T>
//   constexpr SinkTable sink_table_for{vorx::core::dyn_header<T>(),
//                                      [](void* s, Str t) { return static_cast<T*>(s)->write_str(t); }};
#pragma once

#include <type_traits>

#include "vorx/core/base/construct.hpp"
#include "vorx/core/base/traits.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/dyn/type_id.hpp"

namespace vorx::core {

// The entries every table starts with.
struct DynHeader {
  // Runs the destructor of the object in place (not its storage); null for a
  // trivially destructible type.
  void (*release)(void* self);
  usize size;
  usize align;
};

template <class T>
constexpr DynHeader dyn_header() noexcept {
  if constexpr (core::traits::is_trivially_destructible<T>) {
    return DynHeader{nullptr, sizeof(T), alignof(T)};
  } else {
    return DynHeader{[](void* self) { core::destroy_at(static_cast<T*>(self)); }, sizeof(T),
                     alignof(T)};
  }
}

// A borrowed type-erased reference: data plus table.
template <class Table>
struct DynRef {
  void* data;
  const Table* table;
};

}  // namespace vorx::core
