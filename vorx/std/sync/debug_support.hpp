// Pieces shared by the Debug forms of the synchronisation types.
#pragma once

#include "vorx/core/fmt/builders.hpp"
#include "vorx/core/fmt/builtin.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/fmt/traits.hpp"

namespace vorx::sync::detail {

using core::fmt::Formatter;

// Stands in for a value that another thread holds locked.
inline core::fmt::Result write_locked(Formatter& f) { return f.write_str("<locked>"); }
// Stands in for a cell's value that is not there yet.
inline core::fmt::Result write_uninit(Formatter& f) { return f.write_str("<uninit>"); }

// T has a Debug form.
template <class T>
concept Debuggable = core::fmt::Implements<core::fmt::Debug, T>;
template <class T>
concept Displayable = core::fmt::Implements<core::fmt::Display, T>;

// "Name(value)" for a filled cell, "Name(<uninit>)" for an empty one.
template <class T>
core::fmt::Result debug_cell(Formatter& f, Str name, const T* value) {
  auto t = f.debug_tuple(name);
  if (value != nullptr) t.field(*value);
  else t.field_with(&write_uninit);
  return t.finish();
}

}  // namespace vorx::sync::detail
