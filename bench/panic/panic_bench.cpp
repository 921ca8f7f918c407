// A panic caught ten frames up, beside a C++ exception thrown and caught
// across the same ten frames (target: at most 1.5 times). Every frame holds
// an object with a destructor, so both unwind through ten landing pads.
//
// The panic runs a hook that prints nothing, so the figure is the cost of
// the machinery (count, hook lock, payload box, exception object, personality
// routines, catch clean-up) rather than of writing the report.
#include <benchmark/benchmark.h>

#include "vorx/std/panic/hook_registry.hpp"
#include "vorx/vorx.hpp"

namespace {

constexpr int FRAMES = 10;

int g_dropped = 0;

struct Guard {
  ~Guard() { benchmark::DoNotOptimize(++g_dropped); }
};

const vorx::panic::Location HERE{"bench.cpp", 1, 1};

struct Panic {
  [[noreturn]] static void raise() { vorx::core::panicking::panic("bench", HERE); }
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
    auto r = vorx::panic::catch_unwind([] { return frames<Panic>(FRAMES - 1); });
    benchmark::DoNotOptimize(r.is_err());
  }
  (void)vorx::panic::take_hook();
}
BENCHMARK(BM_PanicCatch10Frames);

void BM_ResumeUnwindCatch10Frames(benchmark::State& state) {
  for (auto _ : state) {
    auto r = vorx::panic::catch_unwind([] { return frames<Resume>(FRAMES - 1); });
    benchmark::DoNotOptimize(r.is_err());
  }
}
BENCHMARK(BM_ResumeUnwindCatch10Frames);

void BM_CxxThrowCatch10Frames(benchmark::State& state) {
  for (auto _ : state) {
    bool caught = false;
    try {
      frames<Throw>(FRAMES - 1);
    } catch (int) {
      caught = true;
    }
    benchmark::DoNotOptimize(caught);
  }
}
BENCHMARK(BM_CxxThrowCatch10Frames);

// What a panic adds to the raise and the walk, one piece at a time. First
// the C++ case with two more frames that hold nothing to destroy, as
// catch_unwind's trampoline and the body it calls do.
template <int Extra>
[[gnu::noinline]] int plain_frames() {
  int r;
  if constexpr (Extra == 0) {
    r = frames<Throw>(FRAMES - 1);
  } else {
    r = plain_frames<Extra - 1>();
  }
  benchmark::DoNotOptimize(r);
  return r + 1;
}

void BM_CxxThrowCatch10FramesAnd2Plain(benchmark::State& state) {
  for (auto _ : state) {
    bool caught = false;
    try {
      plain_frames<2>();
    } catch (int) {
      caught = true;
    }
    benchmark::DoNotOptimize(caught);
  }
}
BENCHMARK(BM_CxxThrowCatch10FramesAnd2Plain);

// The hook's read lock, taken and released once per panic.
void BM_HookReadLock(benchmark::State& state) {
  for (auto _ : state) {
    auto hook = vorx::panicking::HOOK.read();
    benchmark::DoNotOptimize(hook->is_default());
  }
}
BENCHMARK(BM_HookReadLock);

// The payload's box: a static text moved to the heap and released.
void BM_PayloadBox(benchmark::State& state) {
  for (auto _ : state) {
    vorx::AnyBox boxed = vorx::AnyBox::make(vorx::Str("bench"));
    benchmark::DoNotOptimize(boxed.as_ref().data);
  }
}
BENCHMARK(BM_PayloadBox);

// The exception object's 64 bytes, allocated and freed.
void BM_ExceptionObject(benchmark::State& state) {
  for (auto _ : state) {
    void* p = __vorxc::__vorx_alloc(64, 16);
    benchmark::DoNotOptimize(p);
    __vorxc::__vorx_dealloc(p, 64, 16);
  }
}
BENCHMARK(BM_ExceptionObject);

}  // namespace

BENCHMARK_MAIN();
