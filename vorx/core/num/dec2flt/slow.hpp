// The exact fallback: the text's digits as a DecimalSeq, scaled by powers of
// two into [1/2, 1) and rounded to the mantissa width.
#pragma once

#include "vorx/core/num/dec2flt/digits.hpp"
#include "vorx/core/num/dec2flt/float_info.hpp"

namespace vorx::core::num::dec2flt {

template <class F>
BiasedFp parse_long_mantissa(Cursor digits) noexcept;

}  // namespace vorx::core::num::dec2flt
