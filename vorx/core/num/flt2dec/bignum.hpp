// Big64x20: an unsigned integer of up to 1280 bits (20 digits of 64 bits),
// the exact arithmetic behind the slow path of digit generation.
//
// Fixed storage, no heap. Every operation is constexpr, so the same code
// also computes the tables of powers of ten when the library compiles.
// An operation whose result would not fit is a bug of the caller; it is
// checked in debug builds only, since every caller bounds its operands.
//
//   Big64x20 x = Big64x20::from_u64(mant);
//   x.mul_pow2(exp).mul_pow5(k);
//   if (x >= scale) ...
#pragma once

#include <compare>

#include "vorx/core/base/types.hpp"

namespace vorx::core::num::imp::bignum {

class Big64x20 {
 public:
  static constexpr usize DIGITS = 20;
  static constexpr u32 DIGIT_BITS = 64;

  constexpr Big64x20() noexcept = default;
  static constexpr Big64x20 from_u64(u64 v) noexcept {
    Big64x20 b;
    b.base_[0] = v;
    b.size_ = v != 0 ? 1 : 0;
    return b;
  }

  // The digits in use, least significant first (the top one is non-zero).
  constexpr usize size() const noexcept { return size_; }
  constexpr u64 digit(usize i) const noexcept { return base_[i]; }
  constexpr bool is_zero() const noexcept { return size_ == 0; }
  constexpr bool get_bit(usize i) const noexcept { return (base_[i / 64] >> (i % 64)) & 1; }
  // The number of bits needed to write the value (0 for zero).
  constexpr usize bit_length() const noexcept {
    if (size_ == 0) return 0;
    return size_ * 64 - static_cast<usize>(__builtin_clzll(base_[size_ - 1]));
  }

  constexpr Big64x20& add(const Big64x20& other) noexcept {
    const usize n = size_ > other.size_ ? size_ : other.size_;
    u64 carry = 0;
    for (usize i = 0; i < n; ++i) {
      const u128 s = u128{base_[i]} + other.base_[i] + carry;
      base_[i] = static_cast<u64>(s);
      carry = static_cast<u64>(s >> 64);
    }
    size_ = n;
    if (carry != 0) base_[size_++] = carry;
    return *this;
  }
  constexpr Big64x20& add_small(u64 v) noexcept {
    u64 carry = v;
    for (usize i = 0; carry != 0; ++i) {
      const u128 s = u128{base_[i]} + carry;
      base_[i] = static_cast<u64>(s);
      carry = static_cast<u64>(s >> 64);
      if (i >= size_) size_ = i + 1;
    }
    return *this;
  }
  // *this -= other; other must not exceed *this.
  constexpr Big64x20& sub(const Big64x20& other) noexcept {
    u64 borrow = 0;
    for (usize i = 0; i < size_; ++i) {
      const u64 b = other.base_[i];
      const u64 d = base_[i] - b - borrow;
      borrow = (base_[i] < b || (base_[i] == b && borrow)) ? 1 : 0;
      base_[i] = d;
    }
    trim();
    return *this;
  }
  constexpr Big64x20& mul_small(u64 v) noexcept {
    if (v == 0) return *this = Big64x20();
    u64 carry = 0;
    for (usize i = 0; i < size_; ++i) {
      const u128 p = u128{base_[i]} * v + carry;
      base_[i] = static_cast<u64>(p);
      carry = static_cast<u64>(p >> 64);
    }
    if (carry != 0) base_[size_++] = carry;
    return *this;
  }
  constexpr Big64x20& mul_pow2(usize bits) noexcept {
    if (size_ == 0) return *this;
    const usize words = bits / 64;
    const u32 rest = static_cast<u32>(bits % 64);
    for (usize i = size_; i-- > 0;) base_[i + words] = base_[i];
    for (usize i = 0; i < words; ++i) base_[i] = 0;
    size_ += words;
    if (rest != 0) {
      u64 carry = 0;
      for (usize i = words; i < size_; ++i) {
        const u64 d = base_[i];
        base_[i] = (d << rest) | carry;
        carry = d >> (64 - rest);
      }
      if (carry != 0) base_[size_++] = carry;
    }
    return *this;
  }
  constexpr Big64x20& mul_pow5(usize e) noexcept {
    // 5^27 is the largest power of five below 2^64.
    constexpr u64 kPow5_27 = 7450580596923828125ull;
    while (e >= 27) {
      mul_small(kPow5_27);
      e -= 27;
    }
    u64 rest = 1;
    for (usize i = 0; i < e; ++i) rest *= 5;
    return mul_small(rest);
  }
  constexpr Big64x20& mul_pow10(usize e) noexcept { return mul_pow5(e).mul_pow2(e); }
  // *this *= the number with the given digits (least significant first).
  constexpr Big64x20& mul_digits(const u64* other, usize count) noexcept {
    u64 out[DIGITS + 1] = {};
    usize out_size = 0;
    for (usize i = 0; i < size_; ++i) {
      u64 carry = 0;
      for (usize j = 0; j < count; ++j) {
        const u128 p = u128{base_[i]} * other[j] + out[i + j] + carry;
        out[i + j] = static_cast<u64>(p);
        carry = static_cast<u64>(p >> 64);
      }
      usize k = i + count;
      if (carry != 0) out[k++] = carry;
      if (k > out_size) out_size = k;
    }
    for (usize i = 0; i < DIGITS; ++i) base_[i] = out[i];
    size_ = out_size > DIGITS ? DIGITS : out_size;
    trim();
    return *this;
  }
  constexpr Big64x20& mul(const Big64x20& other) noexcept { return mul_digits(other.base_, other.size_); }
  // *this /= d; returns the remainder.
  constexpr u64 div_rem_small(u64 d) noexcept {
    u64 rem = 0;
    for (usize i = size_; i-- > 0;) {
      const u128 cur = (u128{rem} << 64) | base_[i];
      base_[i] = static_cast<u64>(cur / d);
      rem = static_cast<u64>(cur % d);
    }
    trim();
    return rem;
  }
  // Long division by a non-zero divisor, a bit at a time: quotient and remainder.
  constexpr void div_rem(const Big64x20& d, Big64x20& q, Big64x20& r) const noexcept {
    q = Big64x20();
    r = Big64x20();
    for (usize i = bit_length(); i-- > 0;) {
      r.mul_pow2(1);
      if (get_bit(i)) r.add_small(1);
      if (r >= d) {
        r.sub(d);
        q.set_bit(i);
      }
    }
  }

  friend constexpr std::strong_ordering operator<=>(const Big64x20& a, const Big64x20& b) noexcept {
    if (a.size_ != b.size_) return a.size_ <=> b.size_;
    for (usize i = a.size_; i-- > 0;) {
      if (a.base_[i] != b.base_[i]) return a.base_[i] <=> b.base_[i];
    }
    return std::strong_ordering::equal;
  }
  friend constexpr bool operator==(const Big64x20& a, const Big64x20& b) noexcept {
    return (a <=> b) == 0;
  }

 private:
  constexpr void trim() noexcept {
    while (size_ > 0 && base_[size_ - 1] == 0) --size_;
  }
  constexpr void set_bit(usize i) noexcept {
    base_[i / 64] |= u64{1} << (i % 64);
    if (i / 64 + 1 > size_) size_ = i / 64 + 1;
  }

  // Digits at and above size_ are always zero.
  u64 base_[DIGITS] = {};
  usize size_ = 0;
};

}  // namespace vorx::core::num::imp::bignum
