// Big64x20 against 128-bit arithmetic where that reaches, and against its
// own inverse operations beyond.
#include <gtest/gtest.h>

#include <random>

#include "vorx/core/num/flt2dec/bignum.hpp"

namespace {

using vorx::u128;
using vorx::u64;
using vorx::core::num::imp::bignum::Big64x20;

// Checks Big64x20 arithmetic in three ways: small operands against native 128-bit integers,
// carries and zero by hand, and large values through identities such as multiplying and dividing
// back. low128 joins the two lowest 64-bit digits, taking absent ones as zero; it ignores higher
// digits, so it suits only results below 2^128.
u128 low128(const Big64x20& b) {
  return (b.size() > 1 ? u128{b.digit(1)} << 64 : 0) | (b.size() > 0 ? b.digit(0) : 0);
}

TEST(Bignum, SmallValuesAgreeWith128Bits) {
  std::mt19937_64 rng(1);
  for (int i = 0; i < 100000; ++i) {
    // The random shift varies the operand length from 64 bits down to very few.
    const u64 a = rng() >> (rng() % 64);
    const u64 b = rng() >> (rng() % 64);
    // At most 50 places keeps the shifted value below 2^114.
    const u64 s = rng() % 50 + 1;
    EXPECT_EQ(low128(Big64x20::from_u64(a).add(Big64x20::from_u64(b))), u128{a} + b);
    EXPECT_EQ(low128(Big64x20::from_u64(a).mul_small(b)), u128{a} * b);
    EXPECT_EQ(low128(Big64x20::from_u64(a).mul_pow2(s)), u128{a} << s);
    EXPECT_EQ(low128(Big64x20::from_u64(a).add_small(b)), u128{a} + b);
    Big64x20 q = Big64x20::from_u64(a);
    // Setting the low bit rules out a zero divisor.
    const u64 d = b | 1;
    // The call returns the remainder and leaves the quotient in q, which the next line reads.
    EXPECT_EQ(q.div_rem_small(d), a % d);
    EXPECT_EQ(low128(q), a / d);
    const u64 hi = a > b ? a : b, lo = a > b ? b : a;
    EXPECT_EQ(low128(Big64x20::from_u64(hi).sub(Big64x20::from_u64(lo))), u128{hi - lo});
    EXPECT_EQ(Big64x20::from_u64(a) <=> Big64x20::from_u64(b), a <=> b);
    // Zero is handled apart because __builtin_clzll is undefined for it.
    EXPECT_EQ(Big64x20::from_u64(a).bit_length(), a == 0 ? 0u : 64u - static_cast<unsigned>(__builtin_clzll(a)));
  }
}

TEST(Bignum, ZeroAndCarries) {
  Big64x20 z;
  EXPECT_TRUE(z.is_zero());
  EXPECT_EQ(z.bit_length(), 0u);
  EXPECT_TRUE(Big64x20::from_u64(7).mul_small(0).is_zero());
  EXPECT_EQ(Big64x20::from_u64(7).mul_small(0), Big64x20());
  Big64x20 m = Big64x20::from_u64(~u64{0});
  m.add_small(1);
  EXPECT_EQ(m.size(), 2u);
  EXPECT_EQ(m.digit(0), 0u);
  EXPECT_EQ(m.digit(1), 1u);
  // The borrow must also drop the emptied top digit.
  m.sub(Big64x20::from_u64(1));
  EXPECT_EQ(m, Big64x20::from_u64(~u64{0}));
}

// Large values: multiplying and dividing back, powers from their factors.
TEST(Bignum, LargeIdentities) {
  std::mt19937_64 rng(2);
  for (int i = 0; i < 2000; ++i) {
    Big64x20 a = Big64x20::from_u64(rng() | 1);
    a.mul_pow5(rng() % 200).mul_pow2(rng() % 300);
    Big64x20 b = Big64x20::from_u64(rng() | 1);
    // The product stays within 1280 bits: a has at most 826 and b at most 294.
    b.mul_pow5(rng() % 100);
    Big64x20 p = a;
    p.mul(b);
    Big64x20 q, r;
    p.div_rem(b, q, r);
    EXPECT_EQ(q, a);
    EXPECT_TRUE(r.is_zero());
    Big64x20 p1 = p;
    p1.add_small(1);
    // Adding one to an exact multiple leaves the quotient alone and gives remainder 1.
    p1.div_rem(b, q, r);
    EXPECT_EQ(q, a);
    EXPECT_EQ(r, Big64x20::from_u64(1)) << "b > 1";
    Big64x20 sum = a;
    sum.add(b).sub(b);
    EXPECT_EQ(sum, a);
    EXPECT_LT(a, p1);
  }
  // 10^n = 5^n * 2^n = ten multiplied in n times.
  for (unsigned n = 0; n <= 380; n += 19) {
    Big64x20 slow = Big64x20::from_u64(1);
    for (unsigned k = 0; k < n; ++k) slow.mul_small(10);
    EXPECT_EQ(Big64x20::from_u64(1).mul_pow10(n), slow);
    Big64x20 digits = Big64x20::from_u64(1).mul_pow5(n);
    Big64x20 via_digits = Big64x20::from_u64(1).mul_pow2(n);
    via_digits.mul(digits);
    EXPECT_EQ(via_digits, slow);
  }
  // 2^1279 is the top bit.
  const Big64x20 top = Big64x20::from_u64(1).mul_pow2(1279);
  EXPECT_EQ(top.bit_length(), 1280u);
  EXPECT_TRUE(top.get_bit(1279));
}

}  // namespace
