// The cached powers of ten: each f * 2^e is 10^k rounded to 64 bits, checked
// with exact integers (|f * 2^e - 10^k| at most half of 2^e).
#include <gtest/gtest.h>

#include "vorx/core/num/flt2dec/bignum.hpp"
#include "vorx/core/num/flt2dec/strategy/cached_pow10.hpp"

namespace {

using vorx::core::num::imp::bignum::Big64x20;
using vorx::core::num::imp::flt2dec::strategy::grisu::CACHED_POW10;

TEST(CachedPow10, EachEntryIsTheRoundedPower) {
  int k = -308;
  for (const auto& c : CACHED_POW10) {
    SCOPED_TRACE(c.k);
    EXPECT_EQ(c.k, k);
    k += 8;
    EXPECT_GE(c.f, vorx::u64{1} << 63) << "normalised";
    // Both sides times 2 * 2^max(-e, 0) * 10^max(-k, 0), to integers:
    // 2 * f * 2^max(e, 0) * 10^max(-k, 0) against 2 * 10^max(k, 0) * 2^max(-e, 0),
    // at most one unit of f's side apart.
    const unsigned pe = c.e > 0 ? static_cast<unsigned>(c.e) : 0, ne = c.e < 0 ? static_cast<unsigned>(-c.e) : 0;
    const unsigned pk = c.k > 0 ? static_cast<unsigned>(c.k) : 0, nk = c.k < 0 ? static_cast<unsigned>(-c.k) : 0;
    Big64x20 lhs = Big64x20::from_u64(c.f);
    lhs.mul_pow2(pe + 1).mul_pow10(nk);
    Big64x20 rhs = Big64x20::from_u64(1);
    rhs.mul_pow10(pk).mul_pow2(ne + 1);
    Big64x20 unit = Big64x20::from_u64(1);
    unit.mul_pow2(pe).mul_pow10(nk);
    Big64x20 diff = lhs >= rhs ? lhs : rhs;
    diff.sub(lhs >= rhs ? rhs : lhs);
    EXPECT_LE(diff, unit);
  }
  EXPECT_EQ(k, 340);
  EXPECT_EQ(CACHED_POW10.front().e, -1087);
  EXPECT_EQ(CACHED_POW10.back().e, 1039);
}

// 10^4 and 10^12 fit 64 bits: their entries carry them unrounded.
TEST(CachedPow10, ExactPowersAreExact) {
  int seen = 0;
  for (const auto& c : CACHED_POW10) {
    if (c.k != 4 && c.k != 12) continue;
    ++seen;
    vorx::u64 p = 1;
    for (int i = 0; i < c.k; ++i) p *= 10;
    const int shift = __builtin_clzll(p);
    EXPECT_EQ(c.f, p << shift);
    EXPECT_EQ(c.e, -shift);
  }
  EXPECT_EQ(seen, 2);
}

}  // namespace
