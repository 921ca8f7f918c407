// Random floating-point inputs for the digit tests: finite bit patterns of
// every binade, and the iteration counts that keep a test within a minute
// (smaller under a sanitizer).
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

namespace vorx::testing {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr long kSanitizerDivisor = 16;
#else
inline constexpr long kSanitizerDivisor = 1;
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

}  // namespace vorx::testing
