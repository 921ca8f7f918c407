// A panic caught ten frames up, beside a C++ exception thrown and caught
// across the same ten frames (target: at most 1.5 times). Every frame holds
// an object with a destructor, so both unwind through ten landing pads.
//
// The panic runs a hook that prints nothing, so the figure is the cost of
// the machinery (count, hook lock, payload box, exception object, personality
// routines, catch clean-up) rather than of writing the report.
#include <benchmark/benchmark.h>

#include "vorx/vorx.hpp"

namespace {

constexpr int kFrames = 10;

int g_dropped = 0;

struct Guard {
  ~Guard() { benchmark::DoNotOptimize(++g_dropped); }
};

const vorx::panic::Location kHere{"bench.cpp", 1, 1};

struct Panic {
  [[noreturn]] static void raise() { vorx::core::panicking::panic("bench", kHere); }
};
struct Resume {
  [[noreturn]] static void raise() { vorx::panic::resume_unwind(vorx::AnyBox::make(vorx::Str("bench"))); }
};
struct Throw {
  [[noreturn]] static void raise() { throw 1; }
};

template <class Raise>
[[gnu::noinline]] int frames(int depth) {
  Guard guard;
  if (depth == 0) Raise::raise();
  int r = frames<Raise>(depth - 1);
  benchmark::DoNotOptimize(r);
  return r + 1;
}

void BM_PanicCatch10Frames(benchmark::State& state) {
  vorx::panic::set_hook([](const vorx::panic::PanicHookInfo&) {});
  for (auto _ : state) {
    auto r = vorx::panic::catch_unwind([] { return frames<Panic>(kFrames - 1); });
    benchmark::DoNotOptimize(r.is_err());
  }
  (void)vorx::panic::take_hook();
}
BENCHMARK(BM_PanicCatch10Frames);

void BM_ResumeUnwindCatch10Frames(benchmark::State& state) {
  for (auto _ : state) {
    auto r = vorx::panic::catch_unwind([] { return frames<Resume>(kFrames - 1); });
    benchmark::DoNotOptimize(r.is_err());
  }
}
BENCHMARK(BM_ResumeUnwindCatch10Frames);

void BM_CxxThrowCatch10Frames(benchmark::State& state) {
  for (auto _ : state) {
    bool caught = false;
    try {
      frames<Throw>(kFrames - 1);
    } catch (int) {
      caught = true;
    }
    benchmark::DoNotOptimize(caught);
  }
}
BENCHMARK(BM_CxxThrowCatch10Frames);

}  // namespace

BENCHMARK_MAIN();
