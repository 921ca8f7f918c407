// Reading the clocks through Instant and SystemTime beside clock_gettime
// itself (target: at most 1.1 times), and std::chrono for reference.
#include <time.h>

#include <benchmark/benchmark.h>

#include <chrono>

#include "vorx/std/time/time.hpp"

namespace {

void BM_InstantNow(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(vorx::time::Instant::now());
}
BENCHMARK(BM_InstantNow);

// Monotonic baseline to read against BM_InstantNow.
void BM_ClockGettimeMonotonic(benchmark::State& state) {
  for (auto _ : state) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Handing over the whole struct makes the compiler treat the reading as used, so filling ts
    // stays part of the timed work.
    benchmark::DoNotOptimize(ts);
  }
}
BENCHMARK(BM_ClockGettimeMonotonic);

void BM_SteadyClockNow(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(std::chrono::steady_clock::now());
}
BENCHMARK(BM_SteadyClockNow);

void BM_SystemTimeNow(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(vorx::time::SystemTime::now());
}
BENCHMARK(BM_SystemTimeNow);

// Wall-clock baseline, to read against BM_SystemTimeNow.
void BM_ClockGettimeRealtime(benchmark::State& state) {
  for (auto _ : state) {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    benchmark::DoNotOptimize(ts);
  }
}
BENCHMARK(BM_ClockGettimeRealtime);

// The starting Instant is taken once before the loop, so an iteration times elapsed() alone; the
// span it returns grows as the loop runs.
void BM_InstantElapsed(benchmark::State& state) {
  const vorx::time::Instant start = vorx::time::Instant::now();
  for (auto _ : state) benchmark::DoNotOptimize(start.elapsed());
}
BENCHMARK(BM_InstantElapsed);

}  // namespace

BENCHMARK_MAIN();
