// The panicking test, asked on every lock release, against the single relaxed
// load it should cost while no thread is panicking.
#include <atomic>

#include <benchmark/benchmark.h>

#include "vorx/std/panicking/panic_count.hpp"

namespace {

std::atomic<unsigned long> g_word{0};

void BM_PanickingTest(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(vorx::thread::panicking());
}
BENCHMARK(BM_PanickingTest);

void BM_RelaxedLoad(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(g_word.load(std::memory_order_relaxed));
}
BENCHMARK(BM_RelaxedLoad);

}  // namespace

BENCHMARK_MAIN();
