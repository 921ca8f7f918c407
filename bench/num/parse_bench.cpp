// Reading numbers beside the standard library and the C library: f64 from
// the shortest texts of random values (vorx::parse<double> vs
// std::from_chars vs strtod), and u64 from the texts of random values
// (vorx::parse<u64> vs std::from_chars).
#include <benchmark/benchmark.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "vorx/core/num/dec2flt/dec2flt.hpp"
#include "vorx/core/num/int_parse.hpp"

namespace {

// Times number parsing on texts prepared ahead of the clock. Two builders fill a table of 4096
// strings from fixed seeds on first use, so parsers of the same type read the same texts in the
// same order on every run. Each benchmark fetches its table before its loop, then steps through it
// with a wrapping index and hands each result to DoNotOptimize, which keeps the parse from being
// discarded.
const std::vector<std::string>& float_texts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> v;
    std::mt19937_64 rng(21);
    char buf[64];
    while (v.size() < 4096) {
      // Any 64-bit pattern may come up, so magnitudes spread over the whole exponent range.
      // Patterns with all exponent bits set are infinities or NaNs, about 1 in 2048, and are drawn
      // again.
      const double d = std::bit_cast<double>(rng());
      if (!std::isfinite(d)) continue;
      // to_chars writes no terminator; the string is built from the range between buf and the
      // returned end pointer.
      v.emplace_back(buf, std::to_chars(buf, buf + sizeof buf, d).ptr);
    }
    return v;
  }();
  return texts;
}

const std::vector<std::string>& u64_texts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> v;
    std::mt19937_64 rng(22);
    for (int i = 0; i < 4096; ++i) v.push_back(std::to_string(rng()));
    return v;
  }();
  return texts;
}

void BM_ParseF64_Vorx(benchmark::State& state) {
  const auto& t = float_texts();
  size_t i = 0;
  for (auto _ : state) {
    // The mask works as a modulo because the table holds 4096 texts, a power of two: index 4095 is
    // followed by 4096 & 4095 = 0.
    const std::string& s = t[i++ & 4095];
    auto r = vorx::parse<double>(vorx::core::Str(s.data(), s.size()));
    benchmark::DoNotOptimize(r);
  }
}
void BM_ParseF64_FromChars(benchmark::State& state) {
  const auto& t = float_texts();
  size_t i = 0;
  for (auto _ : state) {
    const std::string& s = t[i++ & 4095];
    double d;
    benchmark::DoNotOptimize(std::from_chars(s.data(), s.data() + s.size(), d));
    benchmark::DoNotOptimize(d);
  }
}
void BM_ParseF64_Strtod(benchmark::State& state) {
  const auto& t = float_texts();
  size_t i = 0;
  // strtod takes no length and stops at the terminator, hence c_str() here where the others pass
  // explicit bounds.
  for (auto _ : state) benchmark::DoNotOptimize(std::strtod(t[i++ & 4095].c_str(), nullptr));
}

void BM_ParseU64_Vorx(benchmark::State& state) {
  const auto& t = u64_texts();
  size_t i = 0;
  for (auto _ : state) {
    const std::string& s = t[i++ & 4095];
    auto r = vorx::parse<vorx::u64>(vorx::core::Str(s.data(), s.size()));
    benchmark::DoNotOptimize(r);
  }
}
void BM_ParseU64_FromChars(benchmark::State& state) {
  const auto& t = u64_texts();
  size_t i = 0;
  for (auto _ : state) {
    const std::string& s = t[i++ & 4095];
    vorx::u64 v;
    benchmark::DoNotOptimize(std::from_chars(s.data(), s.data() + s.size(), v));
    benchmark::DoNotOptimize(v);
  }
}

BENCHMARK(BM_ParseF64_Vorx);
BENCHMARK(BM_ParseF64_FromChars);
BENCHMARK(BM_ParseF64_Strtod);
BENCHMARK(BM_ParseU64_Vorx);
BENCHMARK(BM_ParseU64_FromChars);

}  // namespace

BENCHMARK_MAIN();
