// Float formatting beside std::to_chars, {fmt} and snprintf, into a reused
// buffer.
//
//   f64 shortest Display, "{}": vorx::write vs std::to_chars (shortest) vs
//   fmt::format_to(FMT_COMPILE("{}")) vs snprintf("%.17g"); on random bit
//   patterns of magnitude 1e-3 to 1e15 (where every one of them writes
//   plain decimal digits, mostly 16 or 17), and on short decimals (up to
//   six digits, like prices).
//   f64 shortest LowerExp, "{:e}", on random bit patterns of the whole range:
//   vorx vs std::to_chars(scientific).
//   f64 "{:.6}": vorx vs std::to_chars(fixed, 6) vs snprintf("%.6f").
//   The shortest digit generation alone, for the share it takes.
#include <benchmark/benchmark.h>
#include <fmt/compile.h>
#include <fmt/format.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "vorx/core/num/flt2dec/flt2dec.hpp"
#include "vorx/fmt.hpp"

namespace {

struct Buffer {
  char data[512];
  vorx::usize len = 0;
  vorx::core::fmt::Result write_str(vorx::Str s) {
    std::memcpy(data + len, s.data(), s.size());
    len += s.size();
    return vorx::Ok();
  }
};

// 0: random bits with magnitude in [1e-3, 1e15); 1: short decimals;
// 2: random finite bits of the whole range.
const std::vector<double>& values(int set) {
  static const std::vector<double> sets[3] = {
      [] {
        std::vector<double> v;
        std::mt19937_64 rng(1);
        while (v.size() < 4096) {
          const double x = std::bit_cast<double>(rng() >> 1);
          if (x >= 1e-3 && x < 1e15) v.push_back(x);
        }
        return v;
      }(),
      [] {
        std::vector<double> v;
        std::mt19937_64 rng(2);
        for (int i = 0; i < 4096; ++i)
          v.push_back(static_cast<double>(rng() % 1000000) / std::pow(10.0, static_cast<int>(rng() % 5)));
        return v;
      }(),
      [] {
        std::vector<double> v;
        std::mt19937_64 rng(3);
        while (v.size() < 4096) {
          const double x = std::bit_cast<double>(rng());
          if (std::isfinite(x)) v.push_back(x);
        }
        return v;
      }(),
  };
  return sets[set];
}

template <class F>
void run(benchmark::State& state, F f) {
  const auto& v = values(static_cast<int>(state.range(0)));
  vorx::usize i = 0;
  for (auto _ : state) f(v[i++ & 4095]);
}

void BM_f64_display_vorx(benchmark::State& state) {
  Buffer buf;
  run(state, [&](double x) {
    buf.len = 0;
    (void)vorx::write<"{}">(buf, x);
    benchmark::DoNotOptimize(buf.data);
    benchmark::DoNotOptimize(buf.len);
  });
}
BENCHMARK(BM_f64_display_vorx)->Arg(0)->Arg(1);

// The digit generation alone (Grisu with its bignum fallback), no layout
// or sink: the share of the Display time that a faster shortest method
// would cut.
void BM_f64_shortest_digits_only(benchmark::State& state) {
  namespace f2d = vorx::core::num::imp::flt2dec;
  char buf[f2d::MAX_SIG_DIGITS];
  run(state, [&](double x) {
    const f2d::Digits d = f2d::format_shortest(f2d::decode(x).full.finite, buf);
    benchmark::DoNotOptimize(buf);
    benchmark::DoNotOptimize(d);
  });
}
BENCHMARK(BM_f64_shortest_digits_only)->Arg(0)->Arg(1);

void BM_f64_display_to_chars(benchmark::State& state) {
  char buf[512];
  run(state, [&](double x) {
    auto r = std::to_chars(buf, buf + sizeof buf, x);
    benchmark::DoNotOptimize(buf);
    benchmark::DoNotOptimize(r.ptr);
  });
}
BENCHMARK(BM_f64_display_to_chars)->Arg(0)->Arg(1);

void BM_f64_display_fmt_compile(benchmark::State& state) {
  char buf[512];
  run(state, [&](double x) {
    char* end = fmt::format_to(buf, FMT_COMPILE("{}"), x);
    benchmark::DoNotOptimize(buf);
    benchmark::DoNotOptimize(end);
  });
}
BENCHMARK(BM_f64_display_fmt_compile)->Arg(0)->Arg(1);

void BM_f64_display_snprintf_17g(benchmark::State& state) {
  char buf[512];
  run(state, [&](double x) {
    int n = std::snprintf(buf, sizeof buf, "%.17g", x);
    benchmark::DoNotOptimize(buf);
    benchmark::DoNotOptimize(n);
  });
}
BENCHMARK(BM_f64_display_snprintf_17g)->Arg(0)->Arg(1);

void BM_f64_exp_vorx(benchmark::State& state) {
  Buffer buf;
  run(state, [&](double x) {
    buf.len = 0;
    (void)vorx::write<"{:e}">(buf, x);
    benchmark::DoNotOptimize(buf.data);
    benchmark::DoNotOptimize(buf.len);
  });
}
BENCHMARK(BM_f64_exp_vorx)->Arg(2);

void BM_f64_exp_to_chars(benchmark::State& state) {
  char buf[512];
  run(state, [&](double x) {
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    benchmark::DoNotOptimize(buf);
    benchmark::DoNotOptimize(r.ptr);
  });
}
BENCHMARK(BM_f64_exp_to_chars)->Arg(2);

void BM_f64_fixed6_vorx(benchmark::State& state) {
  Buffer buf;
  run(state, [&](double x) {
    buf.len = 0;
    (void)vorx::write<"{:.6}">(buf, x);
    benchmark::DoNotOptimize(buf.data);
    benchmark::DoNotOptimize(buf.len);
  });
}
BENCHMARK(BM_f64_fixed6_vorx)->Arg(0)->Arg(1);

void BM_f64_fixed6_to_chars(benchmark::State& state) {
  char buf[512];
  run(state, [&](double x) {
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 6);
    benchmark::DoNotOptimize(buf);
    benchmark::DoNotOptimize(r.ptr);
  });
}
BENCHMARK(BM_f64_fixed6_to_chars)->Arg(0)->Arg(1);

void BM_f64_fixed6_snprintf(benchmark::State& state) {
  char buf[512];
  run(state, [&](double x) {
    int n = std::snprintf(buf, sizeof buf, "%.6f", x);
    benchmark::DoNotOptimize(buf);
    benchmark::DoNotOptimize(n);
  });
}
BENCHMARK(BM_f64_fixed6_snprintf)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
