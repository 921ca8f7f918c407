// The float formatting workers: digits and layout from flt2dec, padding by
// the formatter.
#include "vorx/core/num/flt2dec/float_fmt.hpp"

#include "vorx/core/fmt/options.hpp"

namespace vorx::core::fmt::flt {

namespace {

namespace f2d = core::num::imp::flt2dec;
using core::num::imp::fmt::Formatted;
using core::num::imp::fmt::Part;

Sign sign_of(const Formatter& f) noexcept { return f.sign_plus() ? Sign::MinusPlus : Sign::Minus; }

// Writes the value padded. Without a width the parts are joined in a local
// buffer and written at once (the same bytes as writing them one by one).
Result emit(Formatter& f, const Formatted& formatted) {
  if (f.options().flags & flags::kWidthGiven) return f.pad_formatted_parts(formatted);
  char out[384];
  usize n = 0;
  const auto put = [&](const char* p, usize len) {
    if (n + len > sizeof out) return false;
    __builtin_memcpy(out + n, p, len);
    n += len;
    return true;
  };
  bool fits = put(formatted.sign.data(), formatted.sign.size());
  for (const Part& part : formatted.parts) {
    if (!fits) break;
    switch (part.kind) {
      case Part::Kind::Copy: fits = put(part.bytes.data(), part.bytes.size()); break;
      case Part::Kind::Zero:
        if (n + part.zeros > sizeof out) {
          fits = false;
        } else {
          __builtin_memset(out + n, '0', part.zeros);
          n += part.zeros;
        }
        break;
      case Part::Kind::Num: {
        char digits[5];
        usize len = part.len();
        u16 v = part.num;
        for (usize i = len; i-- > 0; v = static_cast<u16>(v / 10)) digits[i] = static_cast<char>('0' + v % 10);
        fits = put(digits, len);
        break;
      }
    }
  }
  if (!fits) return f.write_formatted_parts(formatted);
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
