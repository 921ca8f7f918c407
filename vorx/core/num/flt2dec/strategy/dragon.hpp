// The exact digit generators: the value, its interval and the scale as
// bignums, one digit per step. Slower than strategy/grisu, never in doubt.
#pragma once

#include "vorx/core/base/types.hpp"
#include "vorx/core/num/flt2dec/decoder.hpp"
#include "vorx/core/num/flt2dec/flt2dec.hpp"

namespace vorx::core::num::imp::flt2dec::strategy::dragon {

Digits format_shortest(const Decoded& d, char* buf) noexcept;
// The same by bignums alone (format_shortest takes 128-bit arithmetic where
// the numbers fit it).
Digits format_shortest_bignum(const Decoded& d, char* buf) noexcept;
Digits format_exact(const Decoded& d, char* buf, usize len, i16 limit) noexcept;
// The same by bignums alone (format_exact takes machine arithmetic where
// the value fits it).
Digits format_exact_bignum(const Decoded& d, char* buf, usize len, i16 limit) noexcept;

}  // namespace vorx::core::num::imp::flt2dec::strategy::dragon
