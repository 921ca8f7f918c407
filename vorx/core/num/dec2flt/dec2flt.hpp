// Reading floats: vorx::parse<double>(text), and likewise float and
// _Float16 (where the compiler has it), give the value nearest to the decimal number the text spells
// (ties to even), or a ParseFloatError.
//
//   vorx::parse<double>("2.5e-3")   // Ok(0.0025)
//   vorx::parse<float>("-inf")      // Ok(-infinity)
//   vorx::parse<double>("1e400")    // Ok(infinity): out of range is not an error
//   vorx::parse<double>(" 1")       // Err: "invalid float literal"
//
// The text is an optional "+" or "-", then digits with an optional "." and
// fraction (at least one digit in all), then an optional exponent ("e" or
// "E", a sign, digits); or one of "inf", "infinity", "nan" in any case.
// Nothing else: no white space, no "_", no hexadecimal.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/num/dec2flt/parse_float_error.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/core/str/from_str.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::core::num {

template <class F>
VORX_API Result<F, ParseFloatError> parse_float(Str text) noexcept;

extern template VORX_API Result<double, ParseFloatError> parse_float<double>(Str) noexcept;
extern template VORX_API Result<float, ParseFloatError> parse_float<float>(Str) noexcept;
#ifdef __FLT16_MAX__
extern template VORX_API Result<_Float16, ParseFloatError> parse_float<_Float16>(Str) noexcept;
#endif

}  // namespace vorx::core::num

namespace vorx::core::str {
template <class F>
concept ParseableFloat = std::is_same_v<F, double> || std::is_same_v<F, float>
#ifdef __FLT16_MAX__
                         || std::is_same_v<F, _Float16>
#endif
    ;

template <ParseableFloat F>
struct FromStr<F> {
  using Err = num::ParseFloatError;
  static Result<F, Err> from_str(Str text) noexcept { return num::parse_float<F>(text); }
};
}  // namespace vorx::core::str

namespace vorx {
using core::num::ParseFloatError;
}  // namespace vorx
