// The layouts of a whole value, written once for two kinds of output: the
// parts of a Formatted (padded by the formatter) and plain text in a
// buffer (the common case without a width, written with one call).
//
// An output has sign(Str), copy(Str), zeros(n), number(u16) and
// capacity() (the parts it can hold).
#pragma once

#include "vorx/core/base/types.hpp"
#include "vorx/core/num/fmt/digits.hpp"
#include "vorx/core/num/flt2dec/decoder.hpp"
#include "vorx/core/num/flt2dec/flt2dec.hpp"
#include "vorx/core/panicking/location.hpp"
#include "vorx/core/panicking/panicking.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::core::num::imp::flt2dec::internal {

// The generators' own invariants: a failure is a bug of this module.
#define VORX_FLT2DEC_ASSERT(cond, text)                                           \
  do {                                                                            \
    if (!(cond)) [[unlikely]]                                                     \
      panicking::panic("assertion failed: " text, panicking::Location::caller()); \
  } while (0)

// The layouts are inlined into their callers, so that a TextOut stays in
// registers across the pieces it writes.
#define VORX_FLT2DEC_INLINE __attribute__((always_inline)) inline

// Records parts.
struct PartsOut {
  Str sign_text;
  Part* parts;
  usize count = 0;
  usize cap;

  void sign(Str s) noexcept { sign_text = s; }
  void copy(Str s) noexcept { parts[count++] = Part::copy(s); }
  void zeros(usize n) noexcept { parts[count++] = Part::zero(n); }
  void number(u16 v) noexcept { parts[count++] = Part::number(v); }
  usize capacity() const noexcept { return cap; }
  Formatted formatted() const noexcept { return Formatted{sign_text, Slice<const Part>(parts, count)}; }
};

// Copies up to 32 bytes with a few possibly overlapping word moves (the
// pieces are short; a call of memcpy for each costs more than the copy).
inline void copy_short(char* dst, const char* src, usize n) noexcept {
  if (n >= 8) {
    if (n > 16) {
      u64 w[4];
      __builtin_memcpy(w, src, 16);
      __builtin_memcpy(w + 2, src + n - 16, 16);
      __builtin_memcpy(dst, w, 16);
      __builtin_memcpy(dst + n - 16, w + 2, 16);
    } else {
      u64 a, b;
      __builtin_memcpy(&a, src, 8);
      __builtin_memcpy(&b, src + n - 8, 8);
      __builtin_memcpy(dst, &a, 8);
      __builtin_memcpy(dst + n - 8, &b, 8);
    }
  } else if (n >= 4) {
    u32 a, b;
    __builtin_memcpy(&a, src, 4);
    __builtin_memcpy(&b, src + n - 4, 4);
    __builtin_memcpy(dst, &a, 4);
    __builtin_memcpy(dst + n - 4, &b, 4);
  } else {
    for (usize i = 0; i < n; ++i) dst[i] = src[i];
  }
}

// Writes text into a buffer of `cap` bytes; past that it only notes that
// the text did not fit.
struct TextOut {
  char* buf;
  usize cap;
  usize len = 0;
  bool overflow = false;

  void sign(Str s) noexcept { copy(s); }
  void copy(Str s) noexcept {
    if (s.size() > cap - len) {
      overflow = true;
      return;
    }
    if (s.size() <= 32) copy_short(buf + len, s.data(), s.size());
    else __builtin_memcpy(buf + len, s.data(), s.size());
    len += s.size();
  }
  void zeros(usize n) noexcept {
    if (n > cap - len) {
      overflow = true;
      return;
    }
    __builtin_memset(buf + len, '0', n);
    len += n;
  }
  void number(u16 v) noexcept {
    const usize n = Part::number(v).len();
    if (n > cap - len) {
      overflow = true;
      return;
    }
    core::num::imp::fmt::write_decimal(v, buf + len);
    len += n;
  }
  usize capacity() const noexcept { return ~usize{0}; }
};

// Decimal layout of digits d (first digit not 0) with exponent k and at
// least frac_digits fraction digits.
template <class Out>
VORX_FLT2DEC_INLINE void dec_str(Out& out, Str d, i16 exp, usize frac_digits) {
  VORX_FLT2DEC_ASSERT(!d.is_empty(), "!buf.is_empty()");
  VORX_FLT2DEC_ASSERT(d.data()[0] > '0', "buf[0] > b'0'");
  VORX_FLT2DEC_ASSERT(out.capacity() >= 4, "parts.len() >= 4");
  const usize n = d.size();
  if (exp <= 0) {
    // 0.000ddd
    const usize minus_exp = static_cast<usize>(-static_cast<i32>(exp));
    out.copy("0.");
    out.zeros(minus_exp);
    out.copy(d);
    if (frac_digits > n && frac_digits - n > minus_exp) out.zeros(frac_digits - n - minus_exp);
  } else if (static_cast<usize>(exp) < n) {
    // ddd.ddd
    const usize e = static_cast<usize>(exp);
    out.copy(d.substr_unchecked(0, e));
    out.copy(".");
    out.copy(d.substr_unchecked(e, n - e));
    if (frac_digits > n - e) out.zeros(frac_digits - (n - e));
  } else {
    // ddd000[.000]
    out.copy(d);
    out.zeros(static_cast<usize>(exp) - n);
    if (frac_digits > 0) {
      out.copy(".");
      out.zeros(frac_digits);
    }
  }
}

// Exponent layout: at least min_digits significant digits, then "e"/"E"
// and k - 1.
template <class Out>
VORX_FLT2DEC_INLINE void exp_str(Out& out, Str d, i16 exp, usize min_digits, bool upper) {
  VORX_FLT2DEC_ASSERT(!d.is_empty(), "!buf.is_empty()");
  VORX_FLT2DEC_ASSERT(d.data()[0] > '0', "buf[0] > b'0'");
  VORX_FLT2DEC_ASSERT(out.capacity() >= 6, "parts.len() >= 6");
  const usize n = d.size();
  out.copy(d.substr_unchecked(0, 1));
  if (n > 1 || min_digits > 1) {
    out.copy(".");
    out.copy(d.substr_unchecked(1, n - 1));
    if (min_digits > n) out.zeros(min_digits - n);
  }
  const i32 e = static_cast<i32>(exp) - 1;
  if (e < 0) {
    out.copy(upper ? "E-" : "e-");
    out.number(static_cast<u16>(-e));
  } else {
    out.copy(upper ? "E" : "e");
    out.number(static_cast<u16>(e));
  }
}

template <class Out>
VORX_FLT2DEC_INLINE void zero_dec(Out& out, usize frac_digits) {
  if (frac_digits == 0) {
    out.copy("0");
  } else {
    out.copy("0.");
    out.zeros(frac_digits);
  }
}

// The sign, then NaN or infinity; returns the finite decoded value or null.
template <class Out>
VORX_FLT2DEC_INLINE const Decoded* special(Out& out, const DecodeResult& r, Sign sign) {
  out.sign(determine_sign(sign, r.full.category, r.negative));
  switch (r.full.category) {
    case Category::Nan: out.copy("NaN"); return nullptr;
    case Category::Infinite: out.copy("inf"); return nullptr;
    default: break;
  }
  return &r.full.finite;
}

template <class Out>
VORX_FLT2DEC_INLINE void shortest_str(Out& out, FloatFormat fmt, u64 bits, Sign sign, usize frac_digits, char* buf) {
  const DecodeResult r = decode(fmt, bits);
  const Decoded* d = special(out, r, sign);
  if (d == nullptr) return;
  if (r.full.category == Category::Zero) return zero_dec(out, frac_digits);
  const Digits digits = format_shortest(*d, buf);
  dec_str(out, Str(buf, digits.len), digits.exp, frac_digits);
}

template <class Out>
VORX_FLT2DEC_INLINE void shortest_exp_str(Out& out, FloatFormat fmt, u64 bits, Sign sign, bool upper, char* buf) {
  const DecodeResult r = decode(fmt, bits);
  const Decoded* d = special(out, r, sign);
  if (d == nullptr) return;
  if (r.full.category == Category::Zero) return out.copy(upper ? "0E0" : "0e0");
  const Digits digits = format_shortest(*d, buf);
  exp_str(out, Str(buf, digits.len), digits.exp, 0, upper);
}

template <class Out>
VORX_FLT2DEC_INLINE void exact_fixed_str(Out& out, FloatFormat fmt, u64 bits, Sign sign, usize frac_digits, char* buf,
                     usize buf_len) {
  const DecodeResult r = decode(fmt, bits);
  const Decoded* d = special(out, r, sign);
  if (d == nullptr) return;
  if (r.full.category == Category::Zero) return zero_dec(out, frac_digits);
  const usize maxlen = estimate_max_buf_len(d->exp);
  VORX_FLT2DEC_ASSERT(buf_len >= maxlen, "buf.len() >= maxlen");
  // Digits below 10^-32768 would be zeros anyway, and the limit fits 16 bits.
  const i16 limit = frac_digits < 0x8000 ? static_cast<i16>(-static_cast<i32>(frac_digits)) : i16{-0x8000};
  const Digits digits = format_exact(*d, buf, maxlen, limit);
  // Rounded to nothing at the last place asked for: zero, with the sign.
  if (digits.len == 0) return zero_dec(out, frac_digits);
  dec_str(out, Str(buf, digits.len), digits.exp, frac_digits);
}

template <class Out>
VORX_FLT2DEC_INLINE void exact_exp_str(Out& out, FloatFormat fmt, u64 bits, Sign sign, usize ndigits, bool upper, char* buf,
                   usize buf_len) {
  const DecodeResult r = decode(fmt, bits);
  const Decoded* d = special(out, r, sign);
  if (d == nullptr) return;
  if (r.full.category == Category::Zero) {
    if (ndigits > 1) {
      out.copy("0.");
      out.zeros(ndigits - 1);
      out.copy(upper ? "E0" : "e0");
    } else {
      out.copy(upper ? "0E0" : "0e0");
    }
    return;
  }
  VORX_FLT2DEC_ASSERT(buf_len >= ndigits, "buf.len() >= sig_digits");
  // Past maxlen digits an exact value has only zeros left.
  const usize maxlen = estimate_max_buf_len(d->exp);
  const usize trunc = ndigits < maxlen ? ndigits : maxlen;
  const Digits digits = format_exact(*d, buf, trunc, i16{-0x8000});
  exp_str(out, Str(buf, digits.len), digits.exp, ndigits, upper);
}

}  // namespace vorx::core::num::imp::flt2dec::internal
