// The Debug form shared by the one-time cells: "Name(value)" once filled,
// "Name(<uninit>)" before.
#pragma once

#include "vorx/core/fmt/builders.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::core::cell::internal {

// Stands in for a cell's value that is not there yet.
inline fmt::Result write_uninit(fmt::Formatter& f) { return f.write_str("<uninit>"); }

template <class T>
fmt::Result debug_cell(fmt::Formatter& f, Str name, const T* value) {
  auto t = f.debug_tuple(name);
  if (value != nullptr) t.field(*value);
  else t.field_with(&write_uninit);
  return t.finish();
}

}  // namespace vorx::core::cell::internal
