// The fast digit generators: 64-bit fixed-point arithmetic over a cached
// power of ten. Each returns None when the error of that arithmetic leaves
// its answer in doubt; the caller then asks strategy/dragon.
#pragma once

#include "vorx/core/base/types.hpp"
#include "vorx/core/num/flt2dec/decoder.hpp"
#include "vorx/core/num/flt2dec/flt2dec.hpp"
#include "vorx/core/option/option.hpp"

namespace vorx::core::num::imp::flt2dec::strategy::grisu {

// The shortest digits (into MAX_SIG_DIGITS bytes at buf).
Option<Digits> format_shortest_opt(const Decoded& d, char* buf) noexcept;
// Up to len digits, none below decimal position limit, correctly rounded.
Option<Digits> format_exact_opt(const Decoded& d, char* buf, usize len, i16 limit) noexcept;

}  // namespace vorx::core::num::imp::flt2dec::strategy::grisu
