// Making an I/O error of the OS form and asking its kind: no allocation and
// a few nanoseconds. Beside it, the same question put to std::error_code,
// and the custom form, which does allocate, for scale.
//
// Allocations are counted by wrapping the C allocator (every heap request of
// the process ends there); "allocs/iter" must read 0 for the OS form.
#include <errno.h>
#include <stddef.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <system_error>

#include "vorx/std/io/error.hpp"
#include "vorx/alloc/io/error_new.hpp"

namespace {
std::atomic<unsigned long> g_allocations{0};
void note_c_allocation() { g_allocations.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

#include "tests/support/wrapped_c_allocator.hpp"

namespace {

using vorx::io::Error;
using vorx::io::ErrorKind;

void report_allocations(benchmark::State& state, unsigned long before) {
  const unsigned long made = g_allocations.load() - before;
  state.counters["allocs/iter"] = benchmark::Counter(static_cast<double>(made) /
                                                     static_cast<double>(state.iterations()));
}

// The code varies so that neither construction nor decoding folds away.
void BM_OsErrorKind(benchmark::State& state) {
  int code = ENOENT;
  const unsigned long before = g_allocations.load();
  for (auto _ : state) {
    benchmark::DoNotOptimize(code);
    const Error e = Error::from_raw_os_error(code);
    benchmark::DoNotOptimize(e.kind());
    code = code == ENOENT ? EACCES : ENOENT;
  }
  report_allocations(state, before);
}
BENCHMARK(BM_OsErrorKind);

void BM_LastOsErrorKind(benchmark::State& state) {
  const unsigned long before = g_allocations.load();
  for (auto _ : state) {
    errno = ECONNRESET;
    const Error e = Error::last_os_error();
    benchmark::DoNotOptimize(e.kind());
  }
  report_allocations(state, before);
}
BENCHMARK(BM_LastOsErrorKind);

void BM_StdErrorCodeCondition(benchmark::State& state) {
  int code = ENOENT;
  const unsigned long before = g_allocations.load();
  for (auto _ : state) {
    benchmark::DoNotOptimize(code);
    const std::error_code ec(code, std::system_category());
    benchmark::DoNotOptimize(ec == std::errc::no_such_file_or_directory);
    code = code == ENOENT ? EACCES : ENOENT;
  }
  report_allocations(state, before);
}
BENCHMARK(BM_StdErrorCodeCondition);

void BM_SimpleErrorKind(benchmark::State& state) {
  ErrorKind kind = ErrorKind::NotFound;
  for (auto _ : state) {
    benchmark::DoNotOptimize(kind);
    const Error e(kind);
    benchmark::DoNotOptimize(e.kind());
  }
}
BENCHMARK(BM_SimpleErrorKind);

void BM_CustomErrorMakeAndDrop(benchmark::State& state) {
  const unsigned long before = g_allocations.load();
  for (auto _ : state) {
    const Error e = Error::make(ErrorKind::InvalidData, "bad header");
    benchmark::DoNotOptimize(e.kind());
  }
  report_allocations(state, before);
}
BENCHMARK(BM_CustomErrorMakeAndDrop);

}  // namespace

BENCHMARK_MAIN();
