// Plain integers written in place into a String's tail, against the byte-code
// engine and the C library, for every integer type of at most 64 bits: a
// String with room for the longest number (the digits go in without being
// counted first) and one without (it reserves what the number needs), after
// other text, with and without the Debug trait.
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "tests/core/fmt/sink.hpp"
#include "vorx/fmt.hpp"

namespace {

// 0, 1, 9, 10, 99, 100, both sides of every power of ten and of two that the
// type holds, its extremes, and the negatives of all of them for a signed type.
template <class T>
std::vector<T> edge_values() {
  using Limits = std::numeric_limits<T>;
  const auto max = static_cast<unsigned long long>(Limits::max());
  std::vector<unsigned long long> magnitudes = {0, 1, 9, 10, 99, 100};
  for (unsigned long long p = 10;; p *= 10) {
    for (unsigned long long m : {p - 1, p, p + 1}) {
      if (m <= max) magnitudes.push_back(m);
    }
    if (p > max / 10) break;
  }
  for (unsigned b = 1; b < 64; ++b) {
    const unsigned long long p = 1ull << b;
    for (unsigned long long m : {p - 1, p, p + 1}) {
      if (m <= max) magnitudes.push_back(m);
    }
  }
  std::vector<T> values = {Limits::min(), static_cast<T>(Limits::min() + 1), Limits::max(),
                           static_cast<T>(Limits::max() - 1)};
  for (unsigned long long m : magnitudes) {
    values.push_back(static_cast<T>(m));
    if constexpr (Limits::is_signed) values.push_back(static_cast<T>(-static_cast<long long>(m)));
  }
  return values;
}

template <class T>
std::string reference(T v) {
  char buf[32];
  if constexpr (std::numeric_limits<T>::is_signed) {
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
  } else {
    std::snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(v));
  }
  return buf;
}

// Every way a "{}" (or "{:?}") of `v` reaches a String, each checked against
// the engine's output, which is checked against the C library.
template <vorx::core::fmt::compile::FormatString S, class T>
void check_value(T v) {
  SCOPED_TRACE(reference(v));
  vorx::testing::CollectSink engine;
  ASSERT_TRUE(vorx::core::fmt::compile::write_via_template<S>(engine, v).is_ok());
  ASSERT_EQ(engine.text, reference(v));

  // No room: the String reserves what the number needs, and so grows as it
  // does for the same text pushed.
  vorx::String empty;
  ASSERT_TRUE(vorx::write<S>(empty, v).is_ok());
  EXPECT_EQ(std::string_view(empty), engine.text);
  vorx::String pushed;
  pushed.push_str(vorx::Str(engine.text.data(), engine.text.size()));
  EXPECT_EQ(empty.capacity(), pushed.capacity());

  // After other text, with the tail one byte short of the longest number
  // (21 bytes), exactly that, and more: the capacity never moves.
  for (vorx::usize prefix : {0, 11, 12, 30}) {
    SCOPED_TRACE(prefix);
    vorx::String s = vorx::String::with_capacity(prefix + 21 - (prefix == 12 ? 1 : 0));
    const std::string before(prefix, 'x');
    s.push_str(vorx::Str(before.data(), before.size()));
    const vorx::usize capacity = s.capacity();
    ASSERT_TRUE(vorx::write<S>(s, v).is_ok());
    EXPECT_EQ(std::string_view(s), before + engine.text);
    EXPECT_EQ(s.capacity(), capacity);
  }
}

template <class T>
class InPlace : public ::testing::Test {};

using IntegerTypes = ::testing::Types<signed char, unsigned char, short, unsigned short, int, unsigned, long,
                                      unsigned long, long long, unsigned long long>;
TYPED_TEST_SUITE(InPlace, IntegerTypes);

TYPED_TEST(InPlace, EdgeValuesMatchTheEngine) {
  for (TypeParam v : edge_values<TypeParam>()) {
    check_value<"{}">(v);
    check_value<"{:?}">(v);
  }
}

// Every 16-bit value, into one String that keeps its room.
TEST(InPlaceAll, EverySixteenBitValue) {
  vorx::String s = vorx::String::with_capacity(64);
  const auto check = [&](auto v) {
    s.clear();
    ASSERT_TRUE(vorx::write<"{}">(s, v).is_ok());
    ASSERT_EQ(std::string_view(s), reference(v));
  };
  for (int v = std::numeric_limits<short>::min(); v <= std::numeric_limits<short>::max(); ++v) {
    check(static_cast<short>(v));
  }
  for (unsigned v = 0; v <= std::numeric_limits<unsigned short>::max(); ++v) {
    check(static_cast<unsigned short>(v));
  }
  EXPECT_EQ(s.capacity(), 64u);
}

// Several integers in one string, some in place and some through the
// Formatter (a width), in order.
TEST(InPlaceAll, MixedWithFormattedPlaceholders) {
  vorx::String s = vorx::String::with_capacity(8);
  ASSERT_TRUE((vorx::write<"{}|{:>5}|{}|{:+}|{:?}">(s, -7, 42u, std::numeric_limits<long long>::min(), 3,
                                                     std::numeric_limits<unsigned long long>::max()))
                  .is_ok());
  EXPECT_EQ(std::string_view(s), "-7|   42|-9223372036854775808|+3|18446744073709551615");
}

}  // namespace
