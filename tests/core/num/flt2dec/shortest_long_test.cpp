// Every finite non-zero f32: the shortest digits equal std::to_chars'
// shortest form (or are the upper of two equally near candidates where it
// breaks the tie to even), and they read back as the value.
#include <gtest/gtest.h>

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "tests/core/num/flt2dec/float_inputs.hpp"
#include "vorx/core/num/flt2dec/decoder.hpp"
#include "vorx/core/num/flt2dec/flt2dec.hpp"

namespace {

namespace f2d = vorx::core::num::imp::flt2dec;

// Returns whether bits (a positive finite f32) formats as to_chars does.
bool check_one(vorx::u32 bits) {
  const float v = std::bit_cast<float>(bits);
  const vorx::testing::SciDigits ref = vorx::testing::to_chars_shortest(v);
  char buf[f2d::MAX_SIG_DIGITS];
  const f2d::Digits d = f2d::format_shortest(f2d::decode(v).full.finite, buf);
  const std::string got(buf, d.len);
  // Read back ours.
  const std::string text_got = got + "e" + std::to_string(d.exp - static_cast<int>(d.len));
  float back = 0;
  std::from_chars(text_got.data(), text_got.data() + text_got.size(), back);
  if (back != v) return false;
  const vorx::testing::SciDigits ours{got, d.exp};
  if (ours.digits == ref.digits && ours.k == ref.k) return true;
  return vorx::testing::upper_of_a_tie(static_cast<long double>(v), ours, ref);
}

TEST(ShortestLong, EveryF32) {
  const unsigned threads = std::thread::hardware_concurrency() ? std::thread::hardware_concurrency() : 2;
  std::atomic<long> failures{0};
  std::atomic<vorx::u32> first_failure{0};
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      for (vorx::u64 bits = 1 + t; bits < 0x7F800000u; bits += threads) {
        if (!check_one(static_cast<vorx::u32>(bits))) {
          if (failures.fetch_add(1) == 0) first_failure = static_cast<vorx::u32>(bits);
        }
      }
    });
  }
  for (auto& th : pool) th.join();
  EXPECT_EQ(failures.load(), 0) << "first failing bits 0x" << std::hex << first_failure.load();
}

}  // namespace
