// Index: the parameter of the checked subscript operators of Slice and Vec,
// a position with the caller's location (see panicking/located.hpp), so that
// a failed bounds check of `v[i]` reports the line that wrote it.
//
//   T& operator[](core::Index i) {
//     if (i.value >= len) panicking::index_out_of_bounds(i.value, len, i.where);
//     ...
//   }
#pragma once

#include "vorx/core/base/types.hpp"
#include "vorx/core/panicking/located.hpp"

namespace vorx::core {

using Index = panicking::Located<usize>;

}  // namespace vorx::core
