// Display and Debug of the vocabulary types.
//
//   Option    Debug: "None" or "Some(..)"
//   Result    Debug: "Ok(..)" or "Err(..)"; Result<void, E> shows Ok as "Ok(())"
//   Slice     Debug: a list "[a, b]"
//   Location  Display: "file:line:col"; Debug: Location { file, line, column }
#pragma once

#include "vorx/core/fmt/builtin.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/panicking/location.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/core/slice/slice.hpp"

namespace vorx::core::fmt {

template <class T>
  requires Implements<Debug, std::remove_cvref_t<T>>
struct Debug<Option<T>, void> {
  static Result fmt(const Option<T>& o, Formatter& f) {
    if (o.is_none()) return f.write_str("None");
    return f.debug_tuple_field1_finish("Some", DebugValue::of(*o));
  }
};

// The reference forms (Result<T&, E>, as_ref()'s Result<const T&, const E&>)
// show what they refer to.
template <class T, class E>
  requires(Implements<Debug, std::remove_cvref_t<T>> && Implements<Debug, std::remove_cvref_t<E>>)
struct Debug<core::Result<T, E>, void> {
  static Result fmt(const core::Result<T, E>& r, Formatter& f) {
    if (r.is_ok()) return f.debug_tuple_field1_finish("Ok", DebugValue::of(r.value()));
    if (!r.is_err()) return f.write_str("<emptied by a panic>");
    return f.debug_tuple_field1_finish("Err", DebugValue::of(r.error()));
  }
};
template <class E>
  requires Implements<Debug, std::remove_cvref_t<E>>
struct Debug<core::Result<void, E>, void> {
  static Result fmt(const core::Result<void, E>& r, Formatter& f) {
    if (r.is_ok()) {
      return f.debug_tuple("Ok").field_with([](Formatter& g) { return g.write_str("()"); }).finish();
    }
    return f.debug_tuple_field1_finish("Err", DebugValue::of(r.error()));
  }
};

template <class T>
  requires Implements<Debug, std::remove_const_t<T>>
struct Debug<Slice<T>, void> {
  static Result fmt(const Slice<T>& s, Formatter& f) { return f.debug_list().entries(s).finish(); }
};

VORX_API Result fmt_location(const panicking::Location& loc, Formatter& f);
VORX_API Result debug_location(const panicking::Location& loc, Formatter& f);

template <>
struct Display<panicking::Location> {
  static Result fmt(const panicking::Location& loc, Formatter& f) { return fmt_location(loc, f); }
};
template <>
struct Debug<panicking::Location> {
  static Result fmt(const panicking::Location& loc, Formatter& f) { return debug_location(loc, f); }
};

}  // namespace vorx::core::fmt
