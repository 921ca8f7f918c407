// From text to float: the sign, then the number grammar; special words
// when the grammar fails. The value comes from the exact fast path, else
// the Eisel-Lemire method, else the exact decimal fallback.
#include "vorx/core/num/dec2flt/dec2flt.hpp"

#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/num/dec2flt/lemire.hpp"
#include "vorx/core/num/dec2flt/number.hpp"
#include "vorx/core/num/dec2flt/slow.hpp"

namespace vorx::core::num {

namespace {

using dec2flt::BiasedFp;
using dec2flt::Cursor;

u8 ascii_lower(u8 c) noexcept { return (c >= 'A' && c <= 'Z') ? u8(c + 32) : c; }

bool equals_ignoring_case(Cursor c, const char* word) noexcept {
  for (const u8* p = c.pos; p != c.end; ++p, ++word)
    if (*word == 0 || ascii_lower(*p) != u8(*word)) return false;
  return *word == 0;
}

template <class F>
Option<F> parse_inf_nan(Cursor c, bool negative) noexcept {
  // From the bits, which every width has (the standard limits do not
  // cover f16): an all-ones exponent, and the quiet bit for NaN.
  using I = dec2flt::FloatInfo<F>;
  BiasedFp fp{0, I::INFINITE_POWER};
  if (equals_ignoring_case(c, "nan")) fp.mantissa = u64{1} << (I::MANTISSA_EXPLICIT_BITS - 1);
  else if (!equals_ignoring_case(c, "inf") && !equals_ignoring_case(c, "infinity")) return None;
  return Some(dec2flt::to_float<F>(fp, negative));
}

}  // namespace

template <class F>
Result<F, ParseFloatError> parse_float(Str text) noexcept {
  Cursor c{text.bytes(), text.bytes() + text.size()};
  if (c.empty()) return Err(ParseFloatError(FloatErrorKind::Empty));
  bool negative = false;
  if (c.starts_with('-') || c.starts_with('+')) {
    negative = *c.pos++ == '-';
    if (c.empty()) return Err(ParseFloatError(FloatErrorKind::Invalid));
  }

  Option<dec2flt::Number> num = dec2flt::parse_number(c);
  if (num.is_none()) {
    if (Option<F> special = parse_inf_nan<F>(c, negative); special.is_some()) return Ok(*special);
    return Err(ParseFloatError(FloatErrorKind::Invalid));
  }
  if (Option<F> fast = dec2flt::try_fast_path<F>(*num); fast.is_some()) return Ok(negative ? F(-*fast) : *fast);

  BiasedFp fp = dec2flt::compute_float<F>(num->exponent, num->mantissa);
  // With more digits than the mantissa kept, the true value lies between
  // it and the next one up: both must round alike.
  if (num->many_digits && fp.power2 >= 0 && fp != dec2flt::compute_float<F>(num->exponent, num->mantissa + 1))
    fp.power2 = -1;
  if (fp.power2 < 0) fp = dec2flt::parse_long_mantissa<F>(c);
  return Ok(dec2flt::to_float<F>(fp, negative));
}

template VORX_API Result<double, ParseFloatError> parse_float<double>(Str) noexcept;
template VORX_API Result<float, ParseFloatError> parse_float<float>(Str) noexcept;
#ifdef __FLT16_MAX__
template VORX_API Result<_Float16, ParseFloatError> parse_float<_Float16>(Str) noexcept;
#endif

fmt::Result ParseFloatError::fmt(fmt::Formatter& f) const {
  return f.pad(kind_ == FloatErrorKind::Empty ? Str("cannot parse float from empty string")
                                              : Str("invalid float literal"));
}

fmt::Result ParseFloatError::fmt_debug(fmt::Formatter& f) const {
  return f.write_str(kind_ == FloatErrorKind::Empty ? Str("ParseFloatError { kind: Empty }")
                                                    : Str("ParseFloatError { kind: Invalid }"));
}

}  // namespace vorx::core::num
