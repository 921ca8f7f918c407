// The float formatting workers: digits and layout from flt2dec, padding by
// the formatter.
#include "vorx/core/num/flt2dec/float_fmt.hpp"

#include "vorx/core/fmt/num/digits.hpp"
#include "vorx/core/fmt/options.hpp"

namespace vorx::core::fmt::flt {

namespace {

namespace f2d = core::num::imp::flt2dec;
using core::num::imp::fmt::Formatted;
using core::num::imp::fmt::Part;

Sign sign_of(const Formatter& f) noexcept { return f.sign_plus() ? Sign::MinusPlus : Sign::Minus; }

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

// Room for every shortest form (at most 17 digits, 324 zeros, a sign, a
// point and an exponent) and for most exact ones.
constexpr usize kJoinBuffer = 384;

// Writes the value padded. Without a width the parts are joined in a local
// buffer and written at once (the same bytes as writing them one by one).
Result emit(Formatter& f, const Formatted& formatted) {
  if ((f.options().flags & flags::kWidthGiven) || formatted.len() > kJoinBuffer)
    return f.pad_formatted_parts(formatted);
  char out[kJoinBuffer];
  usize n = formatted.sign.size();
  if (n != 0) out[0] = formatted.sign.data()[0];  // a sign is one byte
  for (const Part& part : formatted.parts) {
    switch (part.kind) {
      case Part::Kind::Copy:
        if (part.bytes.size() <= 32) copy_short(out + n, part.bytes.data(), part.bytes.size());
        else __builtin_memcpy(out + n, part.bytes.data(), part.bytes.size());
        n += part.bytes.size();
        break;
      case Part::Kind::Zero:
        __builtin_memset(out + n, '0', part.zeros);
        n += part.zeros;
        break;
      case Part::Kind::Num: {
        const usize len = part.len();
        core::fmt::num::digits::decimal_u64(part.num, out + n + len);
        n += len;
        break;
      }
    }
  }
  return f.write_str(Str(out, n));
}

}  // namespace

Result float_to_decimal_common_shortest(Formatter& f, FloatFormat fmt, u64 bits, Sign sign, usize min_precision) {
  char buf[f2d::MAX_SIG_DIGITS];
  Part parts[f2d::MAX_PARTS];
  return emit(f, f2d::to_shortest_str(fmt, bits, sign, min_precision, buf, parts));
}

Result float_to_decimal_common_exact(Formatter& f, FloatFormat fmt, u64 bits, Sign sign, usize precision) {
  char buf[f2d::EXACT_BUF_LEN];
  Part parts[f2d::MAX_PARTS];
  return emit(f, f2d::to_exact_fixed_str(fmt, bits, sign, precision, buf, sizeof buf, parts));
}

Result float_to_exponential_common_shortest(Formatter& f, FloatFormat fmt, u64 bits, Sign sign, bool upper) {
  char buf[f2d::MAX_SIG_DIGITS];
  Part parts[f2d::MAX_PARTS];
  return emit(f, f2d::to_shortest_exp_str(fmt, bits, sign, upper, buf, parts));
}

Result float_to_exponential_common_exact(Formatter& f, FloatFormat fmt, u64 bits, Sign sign, usize precision,
                                         bool upper) {
  char buf[f2d::EXACT_BUF_LEN];
  Part parts[f2d::MAX_PARTS];
  return emit(f, f2d::to_exact_exp_str(fmt, bits, sign, precision + 1, upper, buf, sizeof buf, parts));
}

Result float_display(FloatFormat fmt, u64 bits, Formatter& f) {
  if (f.options().flags & flags::kPrecisionGiven)
    return float_to_decimal_common_exact(f, fmt, bits, sign_of(f), f.options().precision);
  return float_to_decimal_common_shortest(f, fmt, bits, sign_of(f), 0);
}

Result float_debug(FloatFormat fmt, u64 bits, Formatter& f) {
  if (f.options().flags & flags::kPrecisionGiven)
    return float_to_decimal_common_exact(f, fmt, bits, sign_of(f), f.options().precision);
  const u64 magnitude = bits & fmt.magnitude_mask();
  // Only the formats whose nearest value to 1e16 is finite can meet the
  // upper bound with a finite value; infinity prints alike in both forms.
  if (magnitude != 0 && (magnitude < debug_lower_bound(fmt) || magnitude >= debug_upper_bound(fmt)))
    return float_to_exponential_common_shortest(f, fmt, bits, sign_of(f), false);
  return float_to_decimal_common_shortest(f, fmt, bits, sign_of(f), 1);
}

Result float_exp(FloatFormat fmt, u64 bits, bool upper, Formatter& f) {
  if (f.options().flags & flags::kPrecisionGiven)
    return float_to_exponential_common_exact(f, fmt, bits, sign_of(f), f.options().precision, upper);
  return float_to_exponential_common_shortest(f, fmt, bits, sign_of(f), upper);
}

}  // namespace vorx::core::fmt::flt
