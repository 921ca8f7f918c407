// Digit generation with its fallback, and the decimal and exponent layouts.
#include "vorx/core/num/flt2dec/flt2dec.hpp"

#include "vorx/core/num/flt2dec/strategy/dragon.hpp"
#include "vorx/core/num/flt2dec/strategy/grisu.hpp"
#include "vorx/core/panicking/location.hpp"
#include "vorx/core/panicking/panicking.hpp"

namespace vorx::core::num::imp::flt2dec {

namespace {

// The generators' own invariants: a failure is a bug of this file.
#define VORX_FLT2DEC_ASSERT(cond, text)                                                      \
  do {                                                                                       \
    if (!(cond)) [[unlikely]]                                                                \
      panicking::panic("assertion failed: " text, panicking::Location::caller());            \
  } while (0)

Str digit_str(const char* buf, Digits d) noexcept { return Str(buf, d.len); }

Formatted zero_dec(Str sign, usize frac_digits, Part* parts) {
  if (frac_digits == 0) {
    parts[0] = Part::copy("0");
    return Formatted{sign, Slice<const Part>(parts, 1)};
  }
  parts[0] = Part::copy("0.");
  parts[1] = Part::zero(frac_digits);
  return Formatted{sign, Slice<const Part>(parts, 2)};
}

}  // namespace

Digits format_shortest(const Decoded& d, char* buf) {
  if (const Option<Digits> r = strategy::grisu::format_shortest_opt(d, buf); r.is_some()) return *r;
  return strategy::dragon::format_shortest(d, buf);
}

Digits format_exact(const Decoded& d, char* buf, usize len, i16 limit) {
  if (const Option<Digits> r = strategy::grisu::format_exact_opt(d, buf, len, limit); r.is_some()) return *r;
  return strategy::dragon::format_exact(d, buf, len, limit);
}

Slice<const Part> digits_to_dec_str(Str buf, i16 exp, usize frac_digits, Slice<Part> parts) {
  VORX_FLT2DEC_ASSERT(!buf.is_empty(), "!buf.is_empty()");
  VORX_FLT2DEC_ASSERT(buf.data()[0] > '0', "buf[0] > b'0'");
  VORX_FLT2DEC_ASSERT(parts.size() >= 4, "parts.len() >= 4");
  const usize n = buf.size();
  Part* p = parts.data();
  usize count = 0;
  if (exp <= 0) {
    // 0.000ddd
    const usize minus_exp = static_cast<usize>(-static_cast<i32>(exp));
    p[count++] = Part::copy("0.");
    p[count++] = Part::zero(minus_exp);
    p[count++] = Part::copy(buf);
    if (frac_digits > n && frac_digits - n > minus_exp) p[count++] = Part::zero(frac_digits - n - minus_exp);
  } else if (static_cast<usize>(exp) < n) {
    // ddd.ddd
    const usize e = static_cast<usize>(exp);
    p[count++] = Part::copy(buf.substr_unchecked(0, e));
    p[count++] = Part::copy(".");
    p[count++] = Part::copy(buf.substr_unchecked(e, n - e));
    if (frac_digits > n - e) p[count++] = Part::zero(frac_digits - (n - e));
  } else {
    // ddd000[.000]
    p[count++] = Part::copy(buf);
    p[count++] = Part::zero(static_cast<usize>(exp) - n);
    if (frac_digits > 0) {
      p[count++] = Part::copy(".");
      p[count++] = Part::zero(frac_digits);
    }
  }
  return Slice<const Part>(p, count);
}

Slice<const Part> digits_to_exp_str(Str buf, i16 exp, usize min_digits, bool upper, Slice<Part> parts) {
  VORX_FLT2DEC_ASSERT(!buf.is_empty(), "!buf.is_empty()");
  VORX_FLT2DEC_ASSERT(buf.data()[0] > '0', "buf[0] > b'0'");
  VORX_FLT2DEC_ASSERT(parts.size() >= 6, "parts.len() >= 6");
  const usize n = buf.size();
  Part* p = parts.data();
  usize count = 0;
  p[count++] = Part::copy(buf.substr_unchecked(0, 1));
  if (n > 1 || min_digits > 1) {
    p[count++] = Part::copy(".");
    p[count++] = Part::copy(buf.substr_unchecked(1, n - 1));
    if (min_digits > n) p[count++] = Part::zero(min_digits - n);
  }
  const i32 e = static_cast<i32>(exp) - 1;
  if (e < 0) {
    p[count++] = Part::copy(upper ? "E-" : "e-");
    p[count++] = Part::number(static_cast<u16>(-e));
  } else {
    p[count++] = Part::copy(upper ? "E" : "e");
    p[count++] = Part::number(static_cast<u16>(e));
  }
  return Slice<const Part>(p, count);
}

Formatted to_shortest_str(FloatFormat fmt, u64 bits, Sign sign, usize frac_digits, char* buf, Part* parts) {
  const DecodeResult r = decode(fmt, bits);
  const Str s = determine_sign(sign, r.full.category, r.negative);
  switch (r.full.category) {
    case Category::Nan:
      parts[0] = Part::copy("NaN");
      return Formatted{s, Slice<const Part>(parts, 1)};
    case Category::Infinite:
      parts[0] = Part::copy("inf");
      return Formatted{s, Slice<const Part>(parts, 1)};
    case Category::Zero:
      return zero_dec(s, frac_digits, parts);
    case Category::Finite: break;
  }
  const Digits d = format_shortest(r.full.finite, buf);
  return Formatted{s, digits_to_dec_str(digit_str(buf, d), d.exp, frac_digits, Slice<Part>(parts, MAX_PARTS))};
}

Formatted to_shortest_exp_str(FloatFormat fmt, u64 bits, Sign sign, bool upper, char* buf, Part* parts) {
  const DecodeResult r = decode(fmt, bits);
  const Str s = determine_sign(sign, r.full.category, r.negative);
  switch (r.full.category) {
    case Category::Nan:
      parts[0] = Part::copy("NaN");
      return Formatted{s, Slice<const Part>(parts, 1)};
    case Category::Infinite:
      parts[0] = Part::copy("inf");
      return Formatted{s, Slice<const Part>(parts, 1)};
    case Category::Zero:
      parts[0] = Part::copy(upper ? "0E0" : "0e0");
      return Formatted{s, Slice<const Part>(parts, 1)};
    case Category::Finite: break;
  }
  const Digits d = format_shortest(r.full.finite, buf);
  return Formatted{s, digits_to_exp_str(digit_str(buf, d), d.exp, 0, upper, Slice<Part>(parts, MAX_PARTS))};
}

Formatted to_exact_fixed_str(FloatFormat fmt, u64 bits, Sign sign, usize frac_digits, char* buf, usize buf_len,
                             Part* parts) {
  const DecodeResult r = decode(fmt, bits);
  const Str s = determine_sign(sign, r.full.category, r.negative);
  switch (r.full.category) {
    case Category::Nan:
      parts[0] = Part::copy("NaN");
      return Formatted{s, Slice<const Part>(parts, 1)};
    case Category::Infinite:
      parts[0] = Part::copy("inf");
      return Formatted{s, Slice<const Part>(parts, 1)};
    case Category::Zero:
      return zero_dec(s, frac_digits, parts);
    case Category::Finite: break;
  }
  const usize maxlen = estimate_max_buf_len(r.full.finite.exp);
  VORX_FLT2DEC_ASSERT(buf_len >= maxlen, "buf.len() >= maxlen");
  // Digits below 10^-32768 would be zeros anyway, and the limit fits 16 bits.
  const i16 limit = frac_digits < 0x8000 ? static_cast<i16>(-static_cast<i32>(frac_digits)) : i16{-0x8000};
  const Digits d = format_exact(r.full.finite, buf, maxlen, limit);
  if (d.len == 0) {
    // Rounded to nothing at the last place asked for.
    return zero_dec(s, frac_digits, parts);
  }
  return Formatted{s, digits_to_dec_str(digit_str(buf, d), d.exp, frac_digits, Slice<Part>(parts, MAX_PARTS))};
}

Formatted to_exact_exp_str(FloatFormat fmt, u64 bits, Sign sign, usize ndigits, bool upper, char* buf,
                           usize buf_len, Part* parts) {
  const DecodeResult r = decode(fmt, bits);
  const Str s = determine_sign(sign, r.full.category, r.negative);
  switch (r.full.category) {
    case Category::Nan:
      parts[0] = Part::copy("NaN");
      return Formatted{s, Slice<const Part>(parts, 1)};
    case Category::Infinite:
      parts[0] = Part::copy("inf");
      return Formatted{s, Slice<const Part>(parts, 1)};
    case Category::Zero:
      if (ndigits > 1) {
        parts[0] = Part::copy("0.");
        parts[1] = Part::zero(ndigits - 1);
        parts[2] = Part::copy(upper ? "E0" : "e0");
        return Formatted{s, Slice<const Part>(parts, 3)};
      }
      parts[0] = Part::copy(upper ? "0E0" : "0e0");
      return Formatted{s, Slice<const Part>(parts, 1)};
    case Category::Finite: break;
  }
  VORX_FLT2DEC_ASSERT(buf_len >= ndigits, "buf.len() >= sig_digits");
  // Past maxlen digits an exact value has only zeros left.
  const usize maxlen = estimate_max_buf_len(r.full.finite.exp);
  const usize trunc = ndigits < maxlen ? ndigits : maxlen;
  const Digits d = format_exact(r.full.finite, buf, trunc, i16{-0x8000});
  return Formatted{s, digits_to_exp_str(digit_str(buf, d), d.exp, ndigits, upper, Slice<Part>(parts, MAX_PARTS))};
}

}  // namespace vorx::core::num::imp::flt2dec
