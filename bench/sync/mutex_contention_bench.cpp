// Eight threads contending one lock, outside Google Benchmark: each thread
// takes the lock, increments the shared int and releases it, 100 000 times;
// the wall time includes starting and joining the threads. The variants
// separate what can make the difference against pthread_mutex_t: the guard's
// work, where the value sits beside the lock word, and the spin before a
// sleep. Runs interleave; the best and the median of each are printed.
//
//   build/default/bench/mutex_contention_bench [runs]
#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "vorx/std/sync/nonpoison/mutex.hpp"
#include "vorx/std/sync/sync.hpp"
#include "vorx/std/sys/sync/futex.hpp"
#include "vorx/std/sys/sync/sync.hpp"

namespace {

constexpr int THREADS = 8;
constexpr int ITERATIONS = 100000;
constexpr int MAX_RUNS = 1001;

double now_ms() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Runs `body` on eight threads at once and returns the wall time in ms.
template <class F>
double run(F body) {
  const double start = now_ms();
  std::thread threads[THREADS];
  for (auto& t : threads) t = std::thread([&] {
      for (int i = 0; i < ITERATIONS; ++i) body();
    });
  for (auto& t : threads) t.join();
  return now_ms() - start;
}

// The futex mutex's algorithm with the spin count as a parameter: the
// word's three states, a spin of plain re-reads, then sleep.
template <int Spins>
class SpinVariant {
 public:
  void lock() {
    u32 expected = 0;
    if (word_.compare_exchange_strong(expected, 1, MemoryOrder::acquire)) return;
    u32 state = spin();
    if (state == 0 && word_.compare_exchange_strong(state, 1, MemoryOrder::acquire)) return;
    for (;;) {
      if (state != 2 && word_.exchange(2, MemoryOrder::acquire) == 0) return;
      vorx::sys::sync::futex::futex_wait(word_, 2);
      state = spin();
    }
  }
  void unlock() {
    if (word_.exchange(0, MemoryOrder::release) == 2) vorx::sys::sync::futex::futex_wake(word_);
  }

 private:
  using u32 = vorx::u32;
  using MemoryOrder = vorx::core::sync::MemoryOrder;
  u32 spin() {
    for (int n = Spins;; --n) {
      u32 state = word_.load(MemoryOrder::relaxed);
      if (state != 1 || n == 0) return state;
    }
  }
  vorx::sys::sync::futex::Futex word_{0};
};

struct PthreadAdjacent {
  pthread_mutex_t m = PTHREAD_MUTEX_INITIALIZER;
  int value = 0;
} pthread_adjacent;

vorx::sync::Mutex<int> poisoning{0};
vorx::sync::nonpoison::Mutex<int> plain{0};

struct RawAdjacent {
  vorx::sys::sync::Mutex m;
  int value = 0;
} raw_adjacent;

struct RawApart {
  vorx::sys::sync::Mutex m;
  alignas(64) int value = 0;
} raw_apart;

struct Spin0 {
  SpinVariant<0> m;
  int value = 0;
} spin0;
struct Spin100 {
  SpinVariant<100> m;
  int value = 0;
} spin100;
struct Spin1000 {
  SpinVariant<1000> m;
  int value = 0;
} spin1000;

template <class L>
void locked_increment(L& l) {
  l.m.lock();
  l.value += 1;
  l.m.unlock();
}

struct Variant {
  const char* name;
  double (*measure)();
  int (*value)();
  double times[MAX_RUNS];
};

Variant variants[] = {
    {"pthread_mutex_t, int beside it",
     [] { return run([] {
            pthread_mutex_lock(&pthread_adjacent.m);
            pthread_adjacent.value += 1;
            pthread_mutex_unlock(&pthread_adjacent.m);
          }); },
     [] { return pthread_adjacent.value; }},
    {"sync::Mutex<int> through its guard",
     [] { return run([] { *poisoning.lock().unwrap() += 1; }); },
     [] { return *poisoning.lock().unwrap(); }},
    {"nonpoison::Mutex<int> through its guard",
     [] { return run([] { *plain.lock() += 1; }); },
     [] { return *plain.lock(); }},
    {"futex mutex word, int beside it", [] { return run([] { locked_increment(raw_adjacent); }); },
     [] { return raw_adjacent.value; }},
    {"futex mutex word, int a cache line away", [] { return run([] { locked_increment(raw_apart); }); },
     [] { return raw_apart.value; }},
    {"same algorithm, no spin", [] { return run([] { locked_increment(spin0); }); },
     [] { return spin0.value; }},
    {"same algorithm, 100 spins", [] { return run([] { locked_increment(spin100); }); },
     [] { return spin100.value; }},
    {"same algorithm, 1000 spins", [] { return run([] { locked_increment(spin1000); }); },
     [] { return spin1000.value; }},
};

}  // namespace

int main(int argc, char** argv) {
  const int runs = std::clamp(argc > 1 ? std::atoi(argv[1]) : 31, 1, MAX_RUNS);
  for (int r = 0; r < runs; ++r)
    for (Variant& v : variants) v.times[r] = v.measure();
  for (Variant& v : variants) std::sort(v.times, v.times + runs);
  const double best_peer = variants[0].times[0];
  const double median_peer = variants[0].times[runs / 2];
  std::printf("%d runs, 8 threads x 100000    %9s %7s %11s %7s\n", runs, "best ms", "ratio",
              "median ms", "ratio");
  for (Variant& v : variants) {
    if (v.value() != runs * THREADS * ITERATIONS) {
      std::printf("%s: lost updates\n", v.name);
      return 1;
    }
    const double best = v.times[0], median = v.times[runs / 2];
    std::printf("%-40s %7.2f %7.2f %11.2f %7.2f\n", v.name, best, best / best_peer, median,
                median / median_peer);
  }
}
