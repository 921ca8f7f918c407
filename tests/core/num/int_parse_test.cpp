// Reading integers: the boundaries of every width, signs, the error kinds in
// the order they are met, other radixes, and agreement with
// std::from_chars on random texts.
#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <random>
#include <string>

#include "vorx/core/num/int_parse.hpp"
#include "vorx/fmt.hpp"
#include "vorx/std/panic/catch_unwind.hpp"

namespace {

using vorx::IntErrorKind;

// A failed ASSERT returns from this helper only, before *r is read on an error. Comparing inside
// EXPECT_TRUE asks no stream operator of T, and __int128 has none.
template <class T>
void expect_value(const std::string& s, T want, unsigned radix = 10) {
  auto r = vorx::from_str_radix<T>(vorx::core::Str(s.data(), s.size()), radix);
  ASSERT_TRUE(r.is_ok()) << s;
  EXPECT_TRUE(*r == want) << s;
}
template <class T>
void expect_error(const std::string& s, IntErrorKind kind, unsigned radix = 10) {
  auto r = vorx::from_str_radix<T>(vorx::core::Str(s.data(), s.size()), radix);
  ASSERT_TRUE(r.is_err()) << s;
  EXPECT_EQ(r.error().kind, kind) << s;
}

// std::to_string has no overload for __int128, so the bounds are written by vorx::format.
template <class T>
std::string text(T v) {
  return std::string(vorx::format<"{}">(v));
}

template <class T>
void check_bounds() {
  SCOPED_TRACE(sizeof(T) * 8);
  const T max = std::numeric_limits<T>::max(), min = std::numeric_limits<T>::min();
  expect_value<T>(text(max), max);
  expect_value<T>("+" + text(max), max);
  expect_value<T>(text(min), min);
  expect_value<T>("0", T(0));
  // Only signed types read a minus sign: for an unsigned one even -0 is an InvalidDigit, as a
  // later test checks.
  if constexpr (std::numeric_limits<T>::is_signed || std::is_same_v<T, __int128>) expect_value<T>("-0", T(0));
  // Longer than the 39 digits of the widest type, so overflow cannot be judged by length.
  expect_value<T>("000000000000000000000000000000000000000000000000001", T(1));
  // One past each end: the last digit raised.
  std::string above = text(max);
  // The maxima here end in 5 or 7, so raising the last character gives a digit without a carry:
  // 255 becomes 256, 127 becomes 128.
  above.back() = char(above.back() + 1);
  expect_error<T>(above, IntErrorKind::PosOverflow);
  // Here the overflow comes from one digit too many, not from a last digit too high: 2550 for u8.
  expect_error<T>(text(max) + "0", IntErrorKind::PosOverflow);
  if constexpr (std::numeric_limits<T>::is_signed || std::is_same_v<T, __int128>) {
    std::string below = text(min);
    // Each signed minimum here ends in 8, so the result is still a digit: -128 becomes -129.
    below.back() = char(below.back() + 1);
    expect_error<T>(below, IntErrorKind::NegOverflow);
  }
}

TEST(IntParse, EveryWidthAtItsBounds) {
  check_bounds<vorx::u8>();
  check_bounds<vorx::i8>();
  check_bounds<vorx::u16>();
  check_bounds<vorx::i16>();
  check_bounds<vorx::u32>();
  check_bounds<vorx::i32>();
  check_bounds<vorx::u64>();
  check_bounds<vorx::i64>();
  // long and long long are distinct types even at equal width, so the fixed-width names above need
  // not cover these two.
  check_bounds<long long>();
  check_bounds<unsigned long>();
  check_bounds<__int128>();
  check_bounds<unsigned __int128>();
}

TEST(IntParse, ErrorsInTheOrderTheyAreMet) {
  expect_error<int>("", IntErrorKind::Empty);
  expect_error<int>("+", IntErrorKind::InvalidDigit);
  expect_error<int>("-", IntErrorKind::InvalidDigit);
  expect_error<unsigned>("-0", IntErrorKind::InvalidDigit);
  expect_error<unsigned>("-1", IntErrorKind::InvalidDigit);
  // Nothing is skipped or trimmed, and the last text is a digit outside ASCII.
  for (const char* t : {" 1", "1 ", "1_000", "0x10", "++1", "+-1", "1e3", "1.0", "١"}) expect_error<int>(t, IntErrorKind::InvalidDigit);
  // Overflow is met before a later bad digit, and a bad digit before a
  // later overflow.
  expect_error<vorx::u8>("2560x", IntErrorKind::PosOverflow);
  expect_error<vorx::u8>("25x60", IntErrorKind::InvalidDigit);
  expect_error<vorx::i8>("-1290", IntErrorKind::NegOverflow);
  EXPECT_EQ(vorx::parse<vorx::u16>("8080").unwrap(), 8080);
  EXPECT_EQ(std::string_view(vorx::format<"{}">(vorx::parse<vorx::i8>("-129").error())),
            "number too small to fit in target type");
}

TEST(IntParse, OtherRadixes) {
  expect_value<vorx::u32>("ff", 255u, 16);
  expect_value<vorx::u32>("FF", 255u, 16);
  expect_value<vorx::u32>("zz", 35u * 36 + 35, 36);
  expect_value<vorx::i32>("-80000000", std::numeric_limits<vorx::i32>::min(), 16);
  expect_value<vorx::u64>(std::string(64, '1'), ~vorx::u64{0}, 2);
  // In base 2 these digits mean 128: with the minus they are the minimum of i8, without it one
  // past its maximum.
  expect_value<vorx::i8>("-10000000", -128, 2);
  expect_error<vorx::i8>("10000000", IntErrorKind::PosOverflow, 2);
  expect_error<vorx::u32>("g", IntErrorKind::InvalidDigit, 16);
  expect_error<vorx::u32>("2", IntErrorKind::InvalidDigit, 2);
  // This is 16^16 = 2^64, one past the maximum.
  expect_error<vorx::u64>("10000000000000000", IntErrorKind::PosOverflow, 16);
}

TEST(IntParse, RadixOutsideTheRangePanics) {
  for (unsigned radix : {0u, 1u, 37u}) {
    auto r = vorx::panic::catch_unwind([&] { (void)vorx::from_str_radix<int>("1", radix); });
    ASSERT_TRUE(r.is_err());
    EXPECT_EQ(std::string_view(vorx::panic::payload_as_str(r.error())),
              "radix must lie in the range 2 to 36, found " + std::to_string(radix));
  }
}

template <class T>
void agree_with_from_chars(std::mt19937_64& rng, int radix) {
  for (int i = 0; i < 20000; ++i) {
    std::string s;
    const int len = 1 + int(rng() % 24);
    if (std::numeric_limits<T>::is_signed && rng() % 2) s += '-';
    // About one character in eight is drawn from all 36, so for a smaller radix some texts hold a
    // bad digit.
    for (int k = 0; k < len; ++k) s += "0123456789abcdefghijklmnopqrstuvwxyz"[rng() % (rng() % 8 == 0 ? 36 : radix)];
    T theirs{};
    const auto res = std::from_chars(s.data(), s.data() + s.size(), theirs, radix);
    auto ours = vorx::from_str_radix<T>(vorx::core::Str(s.data(), s.size()), unsigned(radix));
    // from_chars stops at the first bad digit and still reports success for what came before: 12z
    // in radix 10 gives 12. Only a pointer at the end means that the whole text was read.
    if (res.ec == std::errc() && res.ptr == s.data() + s.size()) {
      ASSERT_TRUE(ours.is_ok()) << s;
      ASSERT_EQ(*ours, theirs) << s;
    } else if (res.ec == std::errc::result_out_of_range && res.ptr == s.data() + s.size()) {
      ASSERT_TRUE(ours.is_err()) << s;
      ASSERT_TRUE(ours.error().kind == IntErrorKind::PosOverflow || ours.error().kind == IntErrorKind::NegOverflow) << s;
    } else {
      // There is a bad digit somewhere. The kind is left open, since an overflow may be met before
      // it, as in 2560x for u8.
      ASSERT_TRUE(ours.is_err()) << s;
    }
  }
}

TEST(IntParse, AgreesWithFromChars) {
  std::mt19937_64 rng(5);
  for (int radix : {2, 8, 10, 16, 36}) {
    agree_with_from_chars<vorx::u64>(rng, radix);
    agree_with_from_chars<vorx::i64>(rng, radix);
    agree_with_from_chars<vorx::u32>(rng, radix);
    agree_with_from_chars<vorx::i16>(rng, radix);
    agree_with_from_chars<vorx::u8>(rng, radix);
  }
}

}  // namespace
