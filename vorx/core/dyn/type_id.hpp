// TypeId: the exact identity of a type.
//
//   if (table->type_id == vorx::core::TypeId::of<T>()) use(static_cast<const T*>(data));
//
// Two distinct types never compare equal; one type compares equal in the
// library, in the program and in every other shared object of the process.
//
// The identity is the address of a record made for the type. Within one
// module that address is unique, which already separates every pair of
// types, local classes and closure types included. Across modules the
// record is a default-visibility inline variable, which the dynamic linker
// unifies where it can; where it cannot (a hidden type, or a program that
// does not export the symbol) two records of one type are matched by the
// type's whole mangled name. A name is trusted for that only when it names
// one type in the whole process: the names of types in unnamed namespaces,
// of types local to functions of internal linkage, and of closure and
// unnamed types are not, so those compare by address alone.
//
// A module built without run-time type information has no mangled names;
// between it and any other module the compiler's spelling of the type
// stands in, under the same rule, where the spelling marks every local and
// unnamed type (GCC's does; Clang prints a local class bare, so its records
// carry no spelling and such a module matches by address alone).
#pragma once

#include <initializer_list>

#if defined(__GXX_RTTI) || defined(__cpp_rtti)
#include <typeinfo>
#define VORX_TYPE_ID_MANGLED 1
#else
#define VORX_TYPE_ID_MANGLED 0
#endif

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"

namespace vorx::core {

namespace internal {

// What a TypeId points to. Its layout is shared by every module, with run-
// time type information or without.
struct TypeRecord {
  // The std::type_info of TypeTag<T>, which holds the mangled name; null
  // without run-time type information.
  const void* type_info;
  // GCC's spelling of the type when it names one type in the process, else null.
  const char* spelling;
  usize spelling_size;
};

constexpr bool contains(const char* text, usize size, const char* needle) noexcept {
  for (usize i = 0; i < size; ++i) {
    usize j = 0;
    while (needle[j] != '\0' && i + j < size && text[i + j] == needle[j]) ++j;
    if (needle[j] == '\0') return true;
  }
  return false;
}

template <class T>
constexpr const char* signature() noexcept {
  return __PRETTY_FUNCTION__;
}

struct Spelling {
  const char* text;
  usize size;
};

// The spelling of T inside signature<T>(): after "T = ", up to the closing
// bracket at the very end, whatever brackets the spelling holds itself.
constexpr Spelling spelling_in(const char* signature) noexcept {
  usize end = 0;
  while (signature[end] != '\0') ++end;
  usize begin = 0;
  while (begin + 4 <= end && !(signature[begin] == 'T' && signature[begin + 1] == ' ' &&
                               signature[begin + 2] == '=' && signature[begin + 3] == ' '))
    ++begin;
  if (begin + 4 > end) return Spelling{nullptr, 0};
  return Spelling{signature + begin + 4, end - begin - 5};
}

// GCC spells a local type after its function ("f()::A"), a closure type as
// "<lambda(...)>", an unnamed type as "<unnamed ...>" and an unnamed
// namespace as "{anonymous}": a spelling without them names one type.
constexpr Spelling trusted_spelling(Spelling s) noexcept {
#if defined(__GNUC__) && !defined(__clang__)
  if (s.text == nullptr) return s;
  for (const char* marker : {")::", "<lambda", "<unnamed", "{anonymous}", "<anonymous"})
    if (contains(s.text, s.size, marker)) return Spelling{nullptr, 0};
  return s;
#else
  (void)s;
  return Spelling{nullptr, 0};
#endif
}

// Named through a template argument, which keeps what typeid drops of T
// itself (const, volatile, references) and accepts incomplete types.
template <class T>
struct TypeTag {};

template <class T>
constexpr TypeRecord type_record_for() noexcept {
  constexpr Spelling spelling = trusted_spelling(spelling_in(signature<T>()));
#if VORX_TYPE_ID_MANGLED
  return TypeRecord{&typeid(TypeTag<T>), spelling.text, spelling.size};
#else
  return TypeRecord{nullptr, spelling.text, spelling.size};
#endif
}

template <class T>
[[gnu::visibility("default")]] inline constexpr TypeRecord type_record = type_record_for<T>();

// Whether two records of different addresses describe one type (made in
// different modules). One definition in the library, so that every module
// applies the same rule.
VORX_API bool same_type_by_name(const TypeRecord& a, const TypeRecord& b) noexcept;

}  // namespace internal

class TypeId {
 public:
  template <class T>
  static constexpr TypeId of() noexcept {
    return TypeId(&internal::type_record<T>);
  }

  // Not a constant expression: where the records of one type are merged is
  // only known once the program is linked and loaded.
  friend bool operator==(TypeId a, TypeId b) noexcept {
    return a.record_ == b.record_ || internal::same_type_by_name(*a.record_, *b.record_);
  }

 private:
  explicit constexpr TypeId(const internal::TypeRecord* record) noexcept : record_(record) {}
  const internal::TypeRecord* record_;
};

}  // namespace vorx::core
