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
#include "vorx/core/base/types.hpp"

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
  if constexpr (std::is_trivially_destructible_v<T>) {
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

// TypeId: the identity of a type, equal for the same type in every module of
// the process (it is derived from the type's name, not from an address that
// differs between the library and the program).
class TypeId {
 public:
  template <class T>
  static constexpr TypeId of() noexcept {
    return TypeId(hash(__PRETTY_FUNCTION__));
  }
  constexpr u64 value() const noexcept { return value_; }
  friend constexpr bool operator==(TypeId, TypeId) noexcept = default;

 private:
  explicit constexpr TypeId(u64 value) noexcept : value_(value) {}
  // FNV-1a over the spelling of T in the function signature ("... [with T =
  // int]" from GCC, "... [T = int]" from Clang), skipping blanks so that
  // both compilers agree.
  static constexpr u64 hash(const char* text) noexcept {
    const char* p = text;
    while (*p && !(p[0] == 'T' && p[1] == ' ' && p[2] == '=' && p[3] == ' ')) ++p;
    if (*p) p += 4;
    else p = text;
    u64 h = 0xcbf29ce484222325ull;
    for (; *p && *p != ']' && *p != ';'; ++p) {
      if (*p == ' ') continue;
      h = (h ^ static_cast<u8>(*p)) * 0x100000001b3ull;
    }
    return h;
  }
  u64 value_;
};

}  // namespace vorx::core
