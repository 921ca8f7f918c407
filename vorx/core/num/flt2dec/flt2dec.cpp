// Digit generation with its fallback; the layouts of internal/layout.hpp
// into parts.
#include "vorx/core/num/flt2dec/flt2dec.hpp"

#include "vorx/core/num/flt2dec/internal/layout.hpp"
#include "vorx/core/num/flt2dec/strategy/dragon.hpp"
#include "vorx/core/num/flt2dec/strategy/grisu.hpp"

namespace vorx::core::num::imp::flt2dec {

using internal::PartsOut;

// Grisu is the fast path: it uses fixed-width arithmetic and returns none when it cannot prove its
// digits right. Dragon then starts again from d with exact big integers, so this function always
// has a result.
Digits format_shortest(const Decoded& d, char* buf) {
  if (const Option<Digits> r = strategy::grisu::format_shortest_opt(d, buf); r.is_some()) return *r;
  return strategy::dragon::format_shortest(d, buf);
}

// Both strategies get the same len and limit, so the fallback answers the same request.
Digits format_exact(const Decoded& d, char* buf, usize len, i16 limit) {
  if (const Option<Digits> r = strategy::grisu::format_exact_opt(d, buf, len, limit); r.is_some()) return *r;
  return strategy::dragon::format_exact(d, buf, len, limit);
}

// The capacity is the size of the caller's slice, not MAX_PARTS. Only the parts are returned, as
// bare digits carry no sign.
Slice<const Part> digits_to_dec_str(Str digits, i16 exp, usize frac_digits, Slice<Part> parts) {
  PartsOut out{Str(), parts.data(), 0, parts.size()};
  internal::dec_str(out, digits, exp, frac_digits);
  return out.formatted().parts;
}

Slice<const Part> digits_to_exp_str(Str digits, i16 exp, usize min_digits, bool upper, Slice<Part> parts) {
  PartsOut out{Str(), parts.data(), 0, parts.size()};
  internal::exp_str(out, digits, exp, min_digits, upper);
  return out.formatted().parts;
}

// parts comes without a length, so it must have room for MAX_PARTS entries; buf has none either
// and needs MAX_SIG_DIGITS chars.
Formatted to_shortest_str(FloatFormat fmt, u64 bits, Sign sign, usize frac_digits, char* buf, Part* parts) {
  PartsOut out{Str(), parts, 0, MAX_PARTS};
  internal::shortest_str(out, fmt, bits, sign, frac_digits, buf);
  return out.formatted();
}

Formatted to_shortest_exp_str(FloatFormat fmt, u64 bits, Sign sign, bool upper, char* buf, Part* parts) {
  PartsOut out{Str(), parts, 0, MAX_PARTS};
  internal::shortest_exp_str(out, fmt, bits, sign, upper, buf);
  return out.formatted();
}

// Unlike in the shortest forms, the size of buf is passed on to the layout.
Formatted to_exact_fixed_str(FloatFormat fmt, u64 bits, Sign sign, usize frac_digits, char* buf, usize buf_len,
                             Part* parts) {
  PartsOut out{Str(), parts, 0, MAX_PARTS};
  internal::exact_fixed_str(out, fmt, bits, sign, frac_digits, buf, buf_len);
  return out.formatted();
}

// ndigits counts the digit before the point too: {:.3e} arrives here as 4.
Formatted to_exact_exp_str(FloatFormat fmt, u64 bits, Sign sign, usize ndigits, bool upper, char* buf,
                           usize buf_len, Part* parts) {
  PartsOut out{Str(), parts, 0, MAX_PARTS};
  internal::exact_exp_str(out, fmt, bits, sign, ndigits, upper, buf, buf_len);
  return out.formatted();
}

}  // namespace vorx::core::num::imp::flt2dec
