// Inputs and references for the digit tests: random finite bit patterns of
// every binade, the iteration counts that keep a test within a minute
// (smaller under a sanitizer), and std::to_chars' shortest digits.
#pragma once

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

namespace vorx::testing {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr long SANITIZER_DIVISOR = 16;
#else
inline constexpr long SANITIZER_DIVISOR = 1;
#endif

// A finite double from uniformly random bits (NaN and infinity redrawn).
inline double random_finite_f64(std::mt19937_64& rng) {
  for (;;) {
    const double v = std::bit_cast<double>(rng());
    if (std::isfinite(v)) return v;
  }
}
inline float random_finite_f32(std::mt19937_64& rng) {
  for (;;) {
    const float v = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
    if (std::isfinite(v)) return v;
  }
}

// Digits d1d2... and exponent k (0.d1d2... * 10^k) of std::to_chars'
// shortest scientific form of a finite non-zero value.
struct SciDigits {
  std::string digits;
  int k;
};
template <class T>
SciDigits to_chars_shortest(T v) {
  char text[64];
  const auto r = std::to_chars(text, text + sizeof text - 1, v, std::chars_format::scientific);
  *r.ptr = '\0';
  SciDigits out{"", 0};
  const char* p = text;
  if (*p == '-') ++p;
  for (; *p != 'e'; ++p)
    if (*p != '.') out.digits += *p;
  out.k = std::atoi(p + 1) + 1;
  return out;
}

// Whether got and want are the two candidates of equal length on either
// side of |v| at exactly the same distance, with got the upper one
// (to_chars breaks such ties to even; the library takes the upper one).
inline bool upper_of_a_tie(long double magnitude, const SciDigits& got, const SciDigits& want) {
  if (got.digits.size() != want.digits.size() || got.k != want.k || !(got.digits > want.digits)) return false;
  // The midpoint, want's digits followed by 5, must be the value itself.
  const std::string mid = want.digits + "5e" + std::to_string(want.k - static_cast<int>(want.digits.size()) - 1);
  return std::strtold(mid.c_str(), nullptr) == magnitude;
}

}  // namespace vorx::testing
