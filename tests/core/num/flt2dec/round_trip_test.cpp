// What the formatting writes, the parser reads back: the shortest forms
// (Display, Debug, LowerExp, UpperExp) give the same value again for f64,
// f32 and every f16, and so do exact forms with enough digits.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <string>

#include "tests/core/fmt/sink.hpp"
#include "tests/core/num/flt2dec/float_inputs.hpp"
#include "vorx/core/num/dec2flt/dec2flt.hpp"
#include "vorx/fmt.hpp"

namespace {

using vorx::testing::render;

// Compares bit patterns rather than values, so a text that loses the sign of zero fails even
// though -0.0 == 0.0. A text the parser rejects counts as not read back.
template <class T>
bool reads_back(const std::string& text, T v) {
  auto r = vorx::parse<T>(vorx::Str(text));
  if (!r.is_ok()) return false;
  const T back = r.unwrap();
  // NaN is matched by class only: its text does not carry the payload bits, and random inputs have
  // arbitrary ones.
  if (std::isnan(static_cast<double>(v))) return std::isnan(static_cast<double>(back));
  using Traits = vorx::core::fmt::flt::FloatTraits<T>;
  return Traits::bits(back) == Traits::bits(v);
}

template <class T>
void expect_round_trip(T v, long& failures) {
  // {:.40e} writes 41 significant digits, well over the 17 that identify an f64.
  for (const std::string& text : {render<"{}">(v), render<"{:?}">(v), render<"{:e}">(v), render<"{:E}">(v),
                                  render<"{:+}">(v), render<"{:.40e}">(v)}) {
    // The count goes up only when reading back fails, and it keeps rising after the tenth report,
    // so the caller's final check still fails.
    if (!reads_back(text, v) && ++failures <= 10) ADD_FAILURE() << text;
  }
}

TEST(RoundTrip, TenthInEveryWidth) {
  EXPECT_EQ(render<"{:?}">(vorx::parse<double>("0.1").unwrap()), "0.1");
  EXPECT_EQ(render<"{:?}">(vorx::parse<float>("0.1").unwrap()), "0.1");
#ifdef __FLT16_MAX__
  EXPECT_EQ(render<"{:?}">(vorx::parse<_Float16>("0.1").unwrap()), "0.1");
#endif
}

TEST(RoundTrip, RandomF64AndF32) {
  std::mt19937_64 rng(77);
  long failures = 0;
  for (long i = 0; i < 100'000 / vorx::testing::SANITIZER_DIVISOR; ++i) {
    // Raw bits, not random_finite_f64, so that NaN and the infinities are formatted and parsed
    // too.
    expect_round_trip(std::bit_cast<double>(rng()), failures);
    expect_round_trip(std::bit_cast<float>(static_cast<vorx::u32>(rng())), failures);
  }
  EXPECT_EQ(failures, 0);
}

#ifdef __FLT16_MAX__
TEST(RoundTrip, EveryF16) {
  long failures = 0;
  // The counter is wider than 16 bits; a u16 would wrap from 0xFFFF to 0 and never end the loop.
  for (unsigned bits = 0; bits <= 0xFFFF; ++bits)
    expect_round_trip(std::bit_cast<_Float16>(static_cast<vorx::u16>(bits)), failures);
  EXPECT_EQ(failures, 0);
}
#endif

}  // namespace
