#include "vorx/core/dyn/type_id.hpp"

namespace vorx::core::internal {

namespace {

// Whether a mangled name names one type in the whole process. Closure and
// unnamed types inside inline functions, templates and classes have names
// that the one-definition rule makes unique; what is not unique is marked:
// GCC starts such a name with '*', Clang numbers closures and unnamed types
// of a translation unit with '$', and both write the unnamed namespace and
// a local of a function of internal linkage out. The markers are looked for
// anywhere, inside identifiers too: a false alarm only costs the match by
// name, never exactness.
bool mangled_name_is_global(const char* name) noexcept {
  if (name[0] == '*') return false;
  const usize size = __builtin_strlen(name);
  for (const char* marker : {"_GLOBAL__N", "ZL", "$"})
    if (contains(name, size, marker)) return false;
  return true;
}

// The name as stored, with GCC's '*' that type_info::name() hides: a
// type_info is a table pointer followed by the name (the platform's C++
// binary interface).
const char* raw_mangled_name(const void* type_info) noexcept {
  struct Layout {
    const void* table;
    const char* name;
  };
  return static_cast<const Layout*>(type_info)->name;
}

}  // namespace

bool same_type_by_name(const TypeRecord& a, const TypeRecord& b) noexcept {
  if (a.type_info != nullptr && b.type_info != nullptr) {
    const char* x = raw_mangled_name(a.type_info);
    const char* y = raw_mangled_name(b.type_info);
    return __builtin_strcmp(x, y) == 0 && mangled_name_is_global(x);
  }
  return a.spelling != nullptr && b.spelling != nullptr && a.spelling_size == b.spelling_size &&
         __builtin_memcmp(a.spelling, b.spelling, a.spelling_size) == 0;
}

}  // namespace vorx::core::internal
