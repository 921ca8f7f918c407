// Debug of a Duration: the largest unit that leaves a non-zero integer part
// (s, ms, µs, ns), then the fraction with trailing zeros dropped, or exactly
// the precision asked for, rounded half to even.
#include "vorx/core/fmt/builtin.hpp"
#include "vorx/core/fmt/decimal.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/time/duration.hpp"

namespace vorx::core::fmt {

namespace {

constexpr usize MAX_FRACTION_DIGITS = 9;
// What a carry out of u64::MAX seconds prints: 2^64.
constexpr Str OVERFLOWED_INTEGER = "18446744073709551616";

Result write_fill(Formatter& f, usize count) {
  const char32 fill = f.fill();
  for (usize i = 0; i < count; ++i) VORX_TRY(f.write_char(fill));
  return Ok();
}

// `integer_part`.`fractional_part` in a unit; the first fraction digit is
// worth `divisor`. `postfix_chars` is the unit's length in characters.
Result fmt_decimal(Formatter& f, u64 integer_part, u32 fractional_part, u32 divisor, Str prefix,
                   Str postfix, usize postfix_chars) {
  char digits[MAX_FRACTION_DIGITS] = {'0', '0', '0', '0', '0', '0', '0', '0', '0'};
  const Option<u16> precision = f.precision();
  const usize limit =
      precision.is_some() && *precision < MAX_FRACTION_DIGITS ? *precision : MAX_FRACTION_DIGITS;

  usize written = 0;
  while (fractional_part > 0 && written < limit) {
    digits[written++] = static_cast<char>('0' + fractional_part / divisor);
    fractional_part %= divisor;
    divisor /= 10;
  }

  // What is left decides the rounding: above half rounds up, exactly half
  // rounds to the even neighbour.
  bool integer_overflowed = false;
  if (fractional_part > 0 && fractional_part >= divisor * 5) {
    bool round_up = true;
    if (fractional_part == divisor * 5) {
      const u64 last = written > 0 ? static_cast<u64>(digits[written - 1] - '0') : integer_part;
      round_up = last % 2 == 1;
    }
    if (round_up) {
      usize pos = written;
      bool carry = true;
      while (carry && pos > 0) {
        --pos;
        if (digits[pos] < '9') {
          ++digits[pos];
          carry = false;
        } else {
          digits[pos] = '0';
        }
      }
      if (carry) integer_overflowed = __builtin_add_overflow(integer_part, u64{1}, &integer_part);
    }
  }

  // Digits shown: with a precision, min(precision, 9) from the buffer and
  // zeros up to the precision; without, those written.
  const usize shown = precision.is_some() ? limit : written;
  const usize fraction_width = precision.is_some() ? *precision : written;

  char integer_buf[MAX_U64_DIGITS];
  const Str integer =
      integer_overflowed ? OVERFLOWED_INTEGER : decimal_digits(integer_part, integer_buf + sizeof integer_buf);

  auto emit = [&]() -> Result {
    VORX_TRY(f.write_str(prefix));
    VORX_TRY(f.write_str(integer));
    if (shown > 0) {
      VORX_TRY(f.write_str("."));
      VORX_TRY(f.write_str(Str(digits, shown)));
      for (usize i = shown; i < fraction_width; ++i) VORX_TRY(f.write_str("0"));
    }
    return f.write_str(postfix);
  };

  const Option<u16> width = f.width();
  if (width.is_none()) return emit();
  usize actual = prefix.size() + postfix_chars + integer.size();
  if (shown > 0) actual += 1 + fraction_width;
  if (*width <= actual) return emit();

  const usize padding = *width - actual;
  usize before = 0;
  switch (f.align().unwrap_or(Alignment::Left)) {
    case Alignment::Left: before = 0; break;
    case Alignment::Right: before = padding; break;
    case Alignment::Center: before = padding / 2; break;
  }
  VORX_TRY(write_fill(f, before));
  VORX_TRY(emit());
  return write_fill(f, padding - before);
}

}  // namespace

Result Debug<time::Duration>::fmt(const time::Duration& d, Formatter& f) {
  using namespace time;
  const Str prefix = f.sign_plus() ? Str("+") : Str("");
  const u32 nanos = d.subsec_nanos();
  if (d.as_secs() > 0) return fmt_decimal(f, d.as_secs(), nanos, NANOS_PER_SEC / 10, prefix, "s", 1);
  if (nanos >= NANOS_PER_MILLI)
    return fmt_decimal(f, nanos / NANOS_PER_MILLI, nanos % NANOS_PER_MILLI, NANOS_PER_MILLI / 10,
                       prefix, "ms", 2);
  if (nanos >= NANOS_PER_MICRO)
    return fmt_decimal(f, nanos / NANOS_PER_MICRO, nanos % NANOS_PER_MICRO, NANOS_PER_MICRO / 10,
                       prefix, "\u00b5s", 2);
  return fmt_decimal(f, nanos, 0, 1, prefix, "ns", 2);
}

Result Display<time::TryFromFloatSecsError>::fmt(const time::TryFromFloatSecsError& e, Formatter& f) {
  return f.pad(e.description());
}

Result Debug<time::TryFromFloatSecsError>::fmt(const time::TryFromFloatSecsError& e, Formatter& f) {
  const Str kind = e.kind() == time::TryFromFloatSecsError::Kind::Negative ? Str("Negative")
                                                                           : Str("OverflowOrNan");
  return f.debug_struct("TryFromFloatSecsError")
      .field_with("kind", [&](Formatter& g) { return g.write_str(kind); })
      .finish();
}

}  // namespace vorx::core::fmt
