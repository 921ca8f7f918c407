// Pieces shared by the Debug forms of the synchronisation types.
#pragma once

#include "vorx/core/cell/debug_cell.hpp"
#include "vorx/core/fmt/builders.hpp"
#include "vorx/core/fmt/builtin.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/fmt/traits.hpp"

namespace vorx::sync::internal {

using core::fmt::Formatter;

// Stands in for a value that another thread holds locked.
inline core::fmt::Result write_locked(Formatter& f) { return f.write_str("<locked>"); }
using core::cell::internal::write_uninit;

// T has a Debug form.
template <class T>
concept Debuggable = core::fmt::Implements<core::fmt::Debug, T>;
template <class T>
concept Displayable = core::fmt::Implements<core::fmt::Display, T>;

using core::cell::internal::debug_cell;

// The guarded value's own Debug and Display forms, for the guards (`Guard`
// derives from this and dereferences to the value).
template <class Guard, class T>
class GuardedForms {
 public:
  core::fmt::Result fmt_debug(Formatter& f) const requires Debuggable<T> {
    return core::fmt::Debug<T>::fmt(*static_cast<const Guard&>(*this), f);
  }
  core::fmt::Result fmt(Formatter& f) const requires Displayable<T> {
    return core::fmt::Display<T>::fmt(*static_cast<const Guard&>(*this), f);
  }
};

}  // namespace vorx::sync::internal
