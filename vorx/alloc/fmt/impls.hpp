// Display and Debug of the heap types: String as text, Vec as a list.
#pragma once

#include "vorx/alloc/string/string.hpp"
#include "vorx/alloc/vec/vec.hpp"
#include "vorx/core/fmt/builtin.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/fmt/impls/vocabulary.hpp"

namespace vorx::core::fmt {

template <>
struct Display<alloc::String> {
  static Result fmt(const alloc::String& s, Formatter& f) { return fmt_str(s.as_str(), f); }
};
template <>
struct Debug<alloc::String> {
  static Result fmt(const alloc::String& s, Formatter& f) { return debug_str(s.as_str(), f); }
};

template <class T>
  requires Implements<Debug, T>
struct Debug<alloc::Vec<T>, void> {
  static Result fmt(const alloc::Vec<T>& v, Formatter& f) { return f.debug_list().entries(v).finish(); }
};

}  // namespace vorx::core::fmt
