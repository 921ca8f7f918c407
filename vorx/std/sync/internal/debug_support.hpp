// Pieces shared by the Debug forms of the synchronisation types.
#pragma once

#include "vorx/core/cell/debug_cell.hpp"
#include "vorx/core/fmt/builders.hpp"
#include "vorx/core/fmt/builtin.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/fmt/traits.hpp"

namespace vorx::sync::detail {

using core::fmt::Formatter;

// Stands in for a value that another thread holds locked.
inline core::fmt::Result write_locked(Formatter& f) { return f.write_str("<locked>"); }
using core::cell::detail::write_uninit;

// T has a Debug form.
template <class T>
concept Debuggable = core::fmt::Implements<core::fmt::Debug, T>;
template <class T>
concept Displayable = core::fmt::Implements<core::fmt::Display, T>;

using core::cell::detail::debug_cell;

}  // namespace vorx::sync::detail
