/*
 * Turns text into an array of decimal digits with a decimal point, multiplies or divides that
 * number by powers of two in place, and reads off its rounded integer part. Parsing strips leading
 * and trailing zeros and the shifts trim trailing ones, so the last stored digit is non-zero,
 * which the tie test in round() relies on. Non-zero digits that do not fit the array survive only
 * as the truncated flag, which the shifts pass on and round() consults.
 */
#include "vorx/core/num/dec2flt/decimal_seq.hpp"

#include "vorx/core/num/dec2flt/table.hpp"

namespace vorx::core::num::dec2flt {

u64 DecimalSeq::round() const noexcept {
  if (num_digits == 0 || decimal_point < 0) return 0;
  if (decimal_point >= 18) return ~u64{0};
  const usize dp = usize(decimal_point);
  u64 n = 0;
  for (usize i = 0; i < dp; ++i) {
    n *= 10;
    // Places past the stored digits count as zeros: digit 5 with decimal_point 3 gives 500.
    if (i < num_digits) n += digits[i];
  }
  bool round_up = false;
  if (dp < num_digits) {
    round_up = digits[dp] >= 5;
    // A lone final 5 is a tie: 2.5 gives 2 and 3.5 gives 4, but a truncated 2.5 gives 3.
    if (digits[dp] == 5 && dp + 1 == num_digits) round_up = truncated || (dp != 0 && (digits[dp - 1] & 1) != 0);
  }
  return round_up ? n + 1 : n;
}

namespace {

// How many digits a left shift by `shift` adds: 0.D times 2^shift is
// (0.D / 0.P) times 10^(shift - len(P)) where P is the digit string of
// 5^shift, so it is shift - len(P) + 1, less one when D < P.
usize new_digits_of_left_shift(const DecimalSeq& d, usize shift) noexcept {
  const char* pow5 = table::POW5_DIGITS + table::POW5_DIGITS_OFFSET[shift];
  const usize pow5_len = usize(table::POW5_DIGITS_OFFSET[shift + 1] - table::POW5_DIGITS_OFFSET[shift]);
  // For shift 1, P is "5" and base is 1: 0.5 becomes 1.0 and gains a digit, while 0.4 becomes 0.8
  // and gains none.
  const usize base = shift - pow5_len + 1;
  for (usize i = 0; i < pow5_len; ++i) {
    if (i >= d.num_digits) return base - 1;  // D ran out first: D < P
    const u8 p = u8(pow5[i] - '0');
    if (d.digits[i] != p) return d.digits[i] < p ? base - 1 : base;
  }
  return base;
}

}  // namespace

void DecimalSeq::left_shift(usize shift) noexcept {
  if (num_digits == 0) return;
  const usize added = new_digits_of_left_shift(*this, shift);
  usize read = num_digits;
  usize write = num_digits + added;
  u64 n = 0;
  // Works from the last digit back, so that no write lands on a digit still unread. 0.25 shifted
  // by 3 adds one digit: 40 writes 0 and carries 4, 16 + 4 writes 0 and carries 2, and the loop
  // below writes the 2. Trimmed, that is 0.2 times 10^1.
  while (read != 0) {
    --read;
    --write;
    n += u64(digits[read]) << shift;
    const u64 quotient = n / 10;
    const u64 remainder = n - 10 * quotient;
    if (write < MAX_DIGITS) digits[write] = u8(remainder);
    else if (remainder > 0) truncated = true;
    n = quotient;
  }
  while (n > 0) {
    --write;
    const u64 quotient = n / 10;
    const u64 remainder = n - 10 * quotient;
    if (write < MAX_DIGITS) digits[write] = u8(remainder);
    else if (remainder > 0) truncated = true;
    n = quotient;
  }
  num_digits += added;
  if (num_digits > MAX_DIGITS) num_digits = MAX_DIGITS;
  decimal_point += i32(added);
  trim();
}

void DecimalSeq::right_shift(usize shift) noexcept {
  usize read = 0;
  usize write = 0;
  u64 n = 0;
  // Long division from the front: gathers digits until the quotient's first digit is non-zero.
  while ((n >> shift) == 0) {
    if (read < num_digits) {
      n = 10 * n + digits[read];
      ++read;
    } else if (n == 0) {
      return;
    } else {
      // Digits ran out, so zeros are brought down and counted in `read`: 0.1 halved takes one,
      // moving the point to give 0.05.
      while ((n >> shift) == 0) {
        n *= 10;
        ++read;
      }
      break;
    }
  }
  decimal_point -= i32(read) - 1;
  if (decimal_point < -DECIMAL_POINT_RANGE) {
    num_digits = 0;
    decimal_point = 0;
    truncated = false;
    return;
  }
  const u64 mask = (u64{1} << shift) - 1;
  while (read < num_digits) {
    const u8 digit = u8(n >> shift);
    n = 10 * (n & mask) + digits[read];
    ++read;
    digits[write] = digit;
    ++write;
  }
  // Ends because each factor of ten clears one more low bit of the remainder.
  while (n > 0) {
    const u8 digit = u8(n >> shift);
    n = 10 * (n & mask);
    if (write < MAX_DIGITS) {
      digits[write] = digit;
      ++write;
    } else if (digit > 0) {
      truncated = true;
    }
  }
  num_digits = write;
  trim();
}

namespace {

void skip_zeros(Cursor& c) noexcept {
  while (c.pos != c.end && *c.pos == '0') ++c.pos;
}

void push_digits(Cursor& c, DecimalSeq& d) noexcept {
  // Eight at a time while they surely fit.
  while (c.size() >= 8 && d.num_digits + 8 < DecimalSeq::MAX_DIGITS) {
    const u64 v = read_u64_le(c.pos);
    if (!is_8digits(v)) break;
    const u64 digits = v - 0x3030303030303030;
    __builtin_memcpy(d.digits + d.num_digits, &digits, 8);
    d.num_digits += 8;
    c.pos += 8;
  }
  while (c.pos != c.end && is_digit(*c.pos)) d.try_add_digit(u8(*c.pos++ - '0'));
}

}  // namespace

DecimalSeq parse_decimal_seq(Cursor c) noexcept {
  DecimalSeq d;
  const u8* const start = c.pos;
  skip_zeros(c);
  push_digits(c, d);
  if (c.starts_with('.')) {
    ++c.pos;
    const u8* first = c.pos;
    // Zeros right after the point, before any digit, only move the point.
    if (d.num_digits == 0) skip_zeros(c);
    push_digits(c, d);
    // Minus the number of fraction digits, skipped zeros included. For "12.50" this is -2; one
    // trailing zero and three kept digits then make it 2, for 0.125 times 10^2.
    d.decimal_point = i32(first - c.pos);
  }
  if (d.num_digits != 0) {
    // Trailing zeros are not significant.
    usize trailing_zeros = 0;
    for (const u8* p = c.pos; p != start;) {
      --p;
      if (*p == '0') ++trailing_zeros;
      else if (*p != '.') break;
    }
    d.decimal_point += i32(trailing_zeros);
    d.num_digits -= trailing_zeros;
    d.decimal_point += i32(d.num_digits);
    // Tested after the zeros are gone, so a tail of zeros alone never marks the number as
    // truncated.
    if (d.num_digits > DecimalSeq::MAX_DIGITS) {
      d.truncated = true;
      d.num_digits = DecimalSeq::MAX_DIGITS;
    }
  }
  if (c.starts_with_either('e', 'E')) {
    ++c.pos;
    bool negative = false;
    if (c.starts_with('-') || c.starts_with('+')) negative = *c.pos++ == '-';
    i32 exp = 0;
    for (; c.pos != c.end && is_digit(*c.pos); ++c.pos)
      if (exp < 0x10000) exp = 10 * exp + (*c.pos - '0');
    d.decimal_point += negative ? -exp : exp;
  }
  for (usize i = d.num_digits; i < DecimalSeq::MAX_DIGITS_WITHOUT_OVERFLOW; ++i) d.digits[i] = 0;
  return d;
}

}  // namespace vorx::core::num::dec2flt
