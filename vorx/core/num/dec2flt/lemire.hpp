// The Eisel-Lemire method: w * 10^q rounded to F from a 128-bit truncated
// product with the table of powers of five, or a failure (power2 < 0) where
// the truncation leaves the rounding undecided.
#pragma once

#include "vorx/core/num/dec2flt/float_info.hpp"

namespace vorx::core::num::dec2flt {

template <class F>
BiasedFp compute_float(i64 q, u64 w) noexcept;

}  // namespace vorx::core::num::dec2flt
