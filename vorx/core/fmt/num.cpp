// The integer renderers: decimal, hexadecimal, octal, binary and the
// exponent form, for 64- and 128-bit magnitudes (narrower types widen).
#include "vorx/core/fmt/builtin.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/num/fmt/digits.hpp"

namespace vorx::core::fmt::num {

namespace {

using core::num::imp::fmt::Formatted;
using core::num::imp::fmt::Part;

// The chunk size of the 128-bit path: a remainder modulo 10^16 fits a u64 and always fills exactly
// 16 digits.
constexpr u64 k1e16 = 10000000000000000ull;

using core::num::imp::fmt::decimal_u64;
using core::num::imp::fmt::MAX_U64_DIGITS;

// Exactly 16 digits of `n` (below 10^16), zero-filled, ending at `end`.
inline char* sixteen_digits(u64 n, char* end) noexcept {
  // Two halves of eight digits, each below 10^8: 1234567890123456 splits into 12345678 and
  // 90123456.
  const u64 high = n / 100000000;
  core::num::imp::fmt::internal::exact_digits<8>(high, end - 16);
  core::num::imp::fmt::internal::exact_digits<8>(n - high * 100000000, end - 8);
  return end - 16;
}

// n / 10^16 and n % 10^16 for a 128-bit n. 10^16 = 2^16 * 5^16, so the
// quotient is (n >> 16) / 5^16: a two-limb long division by a 64-bit
// divisor, whose second step is one 128-by-64 hardware divide (its quotient
// fits 64 bits because the first step's remainder is below 5^16).
struct DivMod16 {
  u128 quotient;
  u64 remainder;
};
inline DivMod16 divmod_1e16(u128 n) noexcept {
  constexpr u64 FIVE16 = 152587890625ull;  // 5^16
  const u128 shifted = n >> 16;
  const u64 hi = static_cast<u64>(shifted >> 64);
  const u64 lo = static_cast<u64>(shifted);
  const u64 q_hi = hi / FIVE16;
  const u64 r_hi = hi - q_hi * FIVE16;
  u64 q_lo;
  u64 r_lo;
  // divq takes its dividend from rdx:rax, here r_hi:lo, and raises a divide fault if the quotient
  // exceeds 64 bits; r_hi < FIVE16 rules that out, so the high limb must be reduced first.
  __asm__("divq %4" : "=a"(q_lo), "=d"(r_lo) : "a"(lo), "d"(r_hi), "r"(FIVE16));
  const u128 q = (static_cast<u128>(q_hi) << 64) | q_lo;
  // Taken from the full n because r_lo lacks the 16 bits that were shifted out.
  return {q, static_cast<u64>(n - q * k1e16)};
}

// Peels 16-digit chunks off the low end, each zero-filled because higher digits precede it: 10^16
// gives remainder 0, written as sixteen zeros, then quotient 1. Two divisions suffice, since the
// largest u128, about 3.4 * 10^38, leaves 3402823 for the last call, 39 digits in all.
inline char* decimal_u128(u128 n, char* end) noexcept {
  if (n < k1e16) return decimal_u64(static_cast<u64>(n), end);
  DivMod16 d = divmod_1e16(n);
  char* p = sixteen_digits(d.remainder, end);
  if (d.quotient >= k1e16) {
    d = divmod_1e16(d.quotient);
    p = sixteen_digits(d.remainder, p);
  }
  return decimal_u64(static_cast<u64>(d.quotient), p);
}

template <class U>
inline char* radix_digits(U bits, unsigned shift, const char* alphabet, char* end) noexcept {
  const U mask = (U{1} << shift) - 1;
  char* p = end;
  // The body runs before the test so that zero still yields one digit, "0".
  do {
    *--p = alphabet[static_cast<unsigned>(bits & mask)];
    bits >>= shift;
  } while (bits != 0);
  return p;
}

constexpr const char* LOWER = "0123456789abcdef";
constexpr const char* UPPER = "0123456789ABCDEF";

template <class U>
Result radix(U bits, unsigned shift, const char* alphabet, Str prefix, Formatter& f) {
  // Sized for the worst case, a u128 in binary with one character per bit.
  char buf[128];
  char* end = buf + sizeof buf;
  char* p = radix_digits(bits, shift, alphabet, end);
  // Always passed as nonnegative: the caller hands over a raw bit pattern, which never takes a
  // minus sign.
  return f.pad_integral(true, prefix, Str(p, static_cast<usize>(end - p)));
}

// The caller must leave one writable byte before `p`, where the fast path puts the minus sign.
inline Result decimal_out(char* p, char* end, bool is_nonnegative, Formatter& f) {
  // Without width or "+", the sign and digits go out in one write.
  if ((f.options().flags & (flags::WIDTH_GIVEN | flags::SIGN_PLUS)) == 0) {
    if (!is_nonnegative) *--p = '-';
    return f.write_str(Str(p, static_cast<usize>(end - p)));
  }
  return f.pad_integral(is_nonnegative, Str(), Str(p, static_cast<usize>(end - p)));
}

// Zero counts as one digit, which gives exp_form an exponent of 0 for it.
template <class U>
unsigned digit_count(U n) noexcept {
  unsigned d = 1;
  while (n >= 10) {
    n /= 10;
    ++d;
  }
  return d;
}

// 10^e must fit U. exp_form stays within that, as its arguments never exceed the exponent of n: at
// most 19 for u64 and 38 for u128.
template <class U>
U pow10(unsigned e) noexcept {
  U v = 1;
  while (e-- > 0) v *= 10;
  return v;
}

template <class U>
char* decimal_any(U n, char* end) noexcept {
  if constexpr (sizeof(U) > 8) return decimal_u128(n, end);
  else return decimal_u64(n, end);
}

// The exponent comes from all digits of n before any are dropped. Without a precision, trailing
// zeros go: 1500 has exponent 3 and mantissa 15, giving "1.5e3".
template <class U>
Result exp_form(U n, bool is_nonnegative, bool upper, Formatter& f) {
  unsigned exponent = digit_count(n) - 1;
  usize added_zeros = 0;
  U mantissa = n;
  if (auto precision = f.precision(); precision.is_some()) {
    const unsigned prec = *precision;
    if (prec < exponent) {
      const U divisor = pow10<U>(exponent - prec);
      U q = n / divisor;
      const U rem = n % divisor;
      const U half = divisor / 2;
      // Rounds half to even: at precision 1, 1250 has q 12 and rem 50, a tie that stays "1.2e3",
      // while 1350 goes from 13 up to "1.4e3". The divisor is a power of ten of at least 10, so
      // half is exact.
      if (rem > half || (rem == half && (q & 1) != 0)) ++q;
      // Rounding up may add a digit: 9960 at precision 1 goes from 99 to 100, which becomes 10
      // with exponent 4, "1.0e4".
      if (q == pow10<U>(prec + 1)) {
        q /= 10;
        ++exponent;
      }
      mantissa = q;
    } else {
      // All digits of n are kept and only the shortfall is padded: 1500 at precision 5 prints
      // "1.500" and two more zeros.
      added_zeros = prec - exponent;
    }
  } else {
    while (mantissa != 0 && mantissa % 10 == 0) mantissa /= 10;
  }

  // "d[.ddd]" then (added zeros) then "e" and the exponent.
  char mant[64];
  char* dend = mant + sizeof mant;
  char* d = decimal_any(mantissa, dend);
  // Holds at most 39 digits, the point and a three-character tail such as "e38"; added zeros are
  // never stored here.
  char text[64];
  usize len = 0;
  text[len++] = *d++;
  if (d != dend || added_zeros > 0) text[len++] = '.';
  while (d != dend) text[len++] = *d++;
  char tail[8];
  usize tlen = 0;
  tail[tlen++] = upper ? 'E' : 'e';
  char ebuf[MAX_U64_DIGITS];
  char* e = decimal_u64(exponent, ebuf + sizeof ebuf);
  while (e != ebuf + sizeof ebuf) tail[tlen++] = *e++;

  if (added_zeros == 0) {
    __builtin_memcpy(text + len, tail, tlen);
    return f.pad_integral(is_nonnegative, Str(), Str(text, len + tlen));
  }
  // The precision is a u16, so the zeros may number tens of thousands; they travel as a count
  // between mantissa and exponent. This route bypasses pad_integral, hence the sign chosen by hand
  // below.
  const Part parts[] = {Part::copy(Str(text, len)), Part::zero(added_zeros), Part::copy(Str(tail, tlen))};
  Str sign;
  if (!is_nonnegative) sign = "-";
  else if (f.sign_plus()) sign = "+";
  return f.pad_formatted_parts(Formatted{sign, Slice<const Part>(parts)});
}

}  // namespace

Result fmt_u64(u64 magnitude, bool is_nonnegative, Formatter& f) {
  // The extra byte is for the minus sign that decimal_out may write.
  char buf[MAX_U64_DIGITS + 1];
  char* end = buf + sizeof buf;
  return decimal_out(decimal_u64(magnitude, end), end, is_nonnegative, f);
}

Result fmt_u128(u128 magnitude, bool is_nonnegative, Formatter& f) {
  char buf[64];
  char* end = buf + sizeof buf;
  return decimal_out(decimal_u128(magnitude, end), end, is_nonnegative, f);
}

Result fmt_hex_u64(u64 bits, bool upper, Formatter& f) { return radix(bits, 4, upper ? UPPER : LOWER, "0x", f); }
Result fmt_hex_u128(u128 bits, bool upper, Formatter& f) { return radix(bits, 4, upper ? UPPER : LOWER, "0x", f); }
Result fmt_octal_u64(u64 bits, Formatter& f) { return radix(bits, 3, LOWER, "0o", f); }
Result fmt_octal_u128(u128 bits, Formatter& f) { return radix(bits, 3, LOWER, "0o", f); }
Result fmt_binary_u64(u64 bits, Formatter& f) { return radix(bits, 1, LOWER, "0b", f); }
Result fmt_binary_u128(u128 bits, Formatter& f) { return radix(bits, 1, LOWER, "0b", f); }

namespace internal {
Result exp_u64(u64 magnitude, bool is_nonnegative, bool upper, Formatter& f) {
  return exp_form(magnitude, is_nonnegative, upper, f);
}
Result exp_u128(u128 magnitude, bool is_nonnegative, bool upper, Formatter& f) {
  return exp_form(magnitude, is_nonnegative, upper, f);
}
}  // namespace internal

// Hexadecimal shows `bits`, while decimal shows `magnitude` with its sign. Lower case wins if both
// flags are set.
Result debug_u64(u64 bits, u64 magnitude, bool is_nonnegative, Formatter& f) {
  if (f.debug_lower_hex()) return fmt_hex_u64(bits, false, f);
  if (f.debug_upper_hex()) return fmt_hex_u64(bits, true, f);
  return fmt_u64(magnitude, is_nonnegative, f);
}

Result debug_u128(u128 bits, u128 magnitude, bool is_nonnegative, Formatter& f) {
  if (f.debug_lower_hex()) return fmt_hex_u128(bits, false, f);
  if (f.debug_upper_hex()) return fmt_hex_u128(bits, true, f);
  return fmt_u128(magnitude, is_nonnegative, f);
}

}  // namespace vorx::core::fmt::num
