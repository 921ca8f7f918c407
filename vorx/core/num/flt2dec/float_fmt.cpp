// The float formatting workers: digits and layout from flt2dec, padding by
// the formatter.
#include "vorx/core/num/flt2dec/float_fmt.hpp"

#include "vorx/core/fmt/options.hpp"
#include "vorx/core/num/flt2dec/internal/layout.hpp"

namespace vorx::core::fmt::flt {

namespace {

namespace f2d = core::num::imp::flt2dec;
using f2d::internal::PartsOut;
using f2d::internal::TextOut;
using core::num::imp::fmt::Part;

Sign sign_of(const Formatter& f) noexcept { return f.sign_plus() ? Sign::MinusPlus : Sign::Minus; }

// Room for every shortest form (at most 17 digits, 324 zeros, a sign, a
// point and an exponent) and for most exact ones.
constexpr usize TEXT_BUFFER = 384;

// Lays a value out with `layout` (one of internal/layout.hpp's, given an
// output). With a width the parts go through pad_formatted_parts; without
// one the text is made in a local buffer and written at once (the same
// bytes), unless it is too long for that.
template <class Layout>
Result emit(Formatter& f, Layout layout) {
  if (!(f.options().flags & flags::WIDTH_GIVEN)) {
    char text[TEXT_BUFFER];
    TextOut out{text, sizeof text};
    layout(out);
    if (!out.overflow) return f.write_str(Str(text, out.len));
  }
  Part parts[f2d::MAX_PARTS];
  PartsOut out{Str(), parts, 0, f2d::MAX_PARTS};
  layout(out);
  return f.pad_formatted_parts(out.formatted());
}

}  // namespace

Result float_to_decimal_common_shortest(Formatter& f, FloatFormat fmt, u64 bits, Sign sign, usize min_precision) {
  char buf[f2d::MAX_SIG_DIGITS];
  return emit(f, [&](auto& out) { f2d::internal::shortest_str(out, fmt, bits, sign, min_precision, buf); });
}

Result float_to_decimal_common_exact(Formatter& f, FloatFormat fmt, u64 bits, Sign sign, usize precision) {
  char buf[f2d::EXACT_BUF_LEN];
  return emit(f, [&](auto& out) {
    f2d::internal::exact_fixed_str(out, fmt, bits, sign, precision, buf, sizeof buf);
  });
}

Result float_to_exponential_common_shortest(Formatter& f, FloatFormat fmt, u64 bits, Sign sign, bool upper) {
  char buf[f2d::MAX_SIG_DIGITS];
  return emit(f, [&](auto& out) { f2d::internal::shortest_exp_str(out, fmt, bits, sign, upper, buf); });
}

Result float_to_exponential_common_exact(Formatter& f, FloatFormat fmt, u64 bits, Sign sign, usize precision,
                                         bool upper) {
  char buf[f2d::EXACT_BUF_LEN];
  return emit(f, [&](auto& out) {
    f2d::internal::exact_exp_str(out, fmt, bits, sign, precision + 1, upper, buf, sizeof buf);
  });
}

Result float_display(FloatFormat fmt, u64 bits, Formatter& f) {
  if (f.options().flags & flags::PRECISION_GIVEN)
    return float_to_decimal_common_exact(f, fmt, bits, sign_of(f), f.options().precision);
  return float_to_decimal_common_shortest(f, fmt, bits, sign_of(f), 0);
}

Result float_debug(FloatFormat fmt, u64 bits, Formatter& f) {
  if (f.options().flags & flags::PRECISION_GIVEN)
    return float_to_decimal_common_exact(f, fmt, bits, sign_of(f), f.options().precision);
  const u64 magnitude = bits & fmt.magnitude_mask();
  // Only the formats whose nearest value to 1e16 is finite can meet the
  // upper bound with a finite value; infinity prints alike in both forms.
  if (magnitude != 0 && (magnitude < debug_lower_bound(fmt) || magnitude >= debug_upper_bound(fmt)))
    return float_to_exponential_common_shortest(f, fmt, bits, sign_of(f), false);
  return float_to_decimal_common_shortest(f, fmt, bits, sign_of(f), 1);
}

Result float_exp(FloatFormat fmt, u64 bits, bool upper, Formatter& f) {
  if (f.options().flags & flags::PRECISION_GIVEN)
    return float_to_exponential_common_exact(f, fmt, bits, sign_of(f), f.options().precision, upper);
  return float_to_exponential_common_shortest(f, fmt, bits, sign_of(f), upper);
}

namespace {
template <class Bits>
u64 load_bits(const void* value) noexcept {
  Bits b;
  __builtin_memcpy(&b, value, sizeof b);
  return b;
}
}  // namespace

Result f64_display(const void* v, Formatter& f) { return float_display(f2d::F64, load_bits<u64>(v), f); }
Result f64_debug(const void* v, Formatter& f) { return float_debug(f2d::F64, load_bits<u64>(v), f); }
Result f64_lower_exp(const void* v, Formatter& f) { return float_exp(f2d::F64, load_bits<u64>(v), false, f); }
Result f64_upper_exp(const void* v, Formatter& f) { return float_exp(f2d::F64, load_bits<u64>(v), true, f); }
Result f32_display(const void* v, Formatter& f) { return float_display(f2d::F32, load_bits<u32>(v), f); }
Result f32_debug(const void* v, Formatter& f) { return float_debug(f2d::F32, load_bits<u32>(v), f); }
Result f32_lower_exp(const void* v, Formatter& f) { return float_exp(f2d::F32, load_bits<u32>(v), false, f); }
Result f32_upper_exp(const void* v, Formatter& f) { return float_exp(f2d::F32, load_bits<u32>(v), true, f); }
Result f16_display(const void* v, Formatter& f) { return float_display(f2d::F16, load_bits<u16>(v), f); }
Result f16_debug(const void* v, Formatter& f) { return float_debug(f2d::F16, load_bits<u16>(v), f); }
Result f16_lower_exp(const void* v, Formatter& f) { return float_exp(f2d::F16, load_bits<u16>(v), false, f); }
Result f16_upper_exp(const void* v, Formatter& f) { return float_exp(f2d::F16, load_bits<u16>(v), true, f); }

}  // namespace vorx::core::fmt::flt
