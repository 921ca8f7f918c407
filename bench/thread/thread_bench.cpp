// Threads beside their peers in one binary: spawning and joining an empty
// thread beside std::thread and bare pthread_create, the current-thread
// handle, and a park/unpark ping-pong beside std::binary_semaphore.
#include <benchmark/benchmark.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <semaphore>
#include <thread>

#include "vorx/std/thread/current.hpp"
#include "vorx/std/thread/park.hpp"
#include "vorx/std/thread/spawn/spawn.hpp"

namespace {

// ---------------------------------------------------------------- spawn + join

void BM_SpawnJoin_Vorx(benchmark::State& state) {
  for (auto _ : state) {
    auto r = vorx::thread::spawn([] {}).join();
    benchmark::DoNotOptimize(r.is_ok());
  }
}
void BM_SpawnJoin_StdThread(benchmark::State& state) {
  for (auto _ : state) {
    std::thread t([] {});
    t.join();
  }
}
void BM_SpawnJoin_Pthread(benchmark::State& state) {
  for (auto _ : state) {
    pthread_t t;
    pthread_create(&t, nullptr, [](void*) -> void* { return nullptr; }, nullptr);
    pthread_join(t, nullptr);
  }
}
BENCHMARK(BM_SpawnJoin_Vorx)->UseRealTime();
BENCHMARK(BM_SpawnJoin_StdThread)->UseRealTime();
BENCHMARK(BM_SpawnJoin_Pthread)->UseRealTime();

// ---------------------------------------------------------------- current()

// A handle of the current thread and its release: one thread-local read, one
// increment and one decrement.
void BM_Current_Vorx(benchmark::State& state) {
  (void)vorx::thread::current();
  for (auto _ : state) {
    vorx::thread::Thread t = vorx::thread::current();
    benchmark::DoNotOptimize(t.as_raw());
  }
}
// The floor: the same thread-local read and the same two atomic operations,
// written out by hand.
thread_local std::atomic<unsigned long>* tls_count = nullptr;
void BM_Current_TlsReadAndCountFloor(benchmark::State& state) {
  static std::atomic<unsigned long> count{1};
  tls_count = &count;
  for (auto _ : state) {
    std::atomic<unsigned long>* c = tls_count;
    c->fetch_add(1, std::memory_order_relaxed);
    benchmark::DoNotOptimize(c);
    c->fetch_sub(1, std::memory_order_acq_rel);
  }
}
void BM_CurrentId_Vorx(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(vorx::thread::current_id());
}
void BM_StdThisThreadGetId(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(std::this_thread::get_id());
}
BENCHMARK(BM_Current_Vorx);
BENCHMARK(BM_Current_TlsReadAndCountFloor);
BENCHMARK(BM_CurrentId_Vorx);
BENCHMARK(BM_StdThisThreadGetId);

// ---------------------------------------------------------------- ping-pong

constexpr int ROUND_TRIPS = 10000;

// Two threads hand a turn back and forth, each sleeping until it is its turn.
void BM_PingPong_VorxPark(benchmark::State& state) {
  for (auto _ : state) {
    std::atomic<int> turn{0};
    const vorx::thread::Thread main = vorx::thread::current();
    std::atomic<const vorx::thread::Thread*> partner{nullptr};
    std::thread other([&] {
      const vorx::thread::Thread me = vorx::thread::current();
      partner.store(&me, std::memory_order_release);
      for (int i = 0; i < ROUND_TRIPS; ++i) {
        while (turn.load(std::memory_order_acquire) != 1) vorx::thread::park();
        turn.store(0, std::memory_order_release);
        main.unpark();
      }
      while (partner.load(std::memory_order_acquire) != nullptr) vorx::thread::park();
    });
    const vorx::thread::Thread* peer;
    while ((peer = partner.load(std::memory_order_acquire)) == nullptr) {
    }
    for (int i = 0; i < ROUND_TRIPS; ++i) {
      turn.store(1, std::memory_order_release);
      peer->unpark();
      while (turn.load(std::memory_order_acquire) != 0) vorx::thread::park();
    }
    partner.store(nullptr, std::memory_order_release);
    peer->unpark();
    other.join();
  }
  state.SetItemsProcessed(state.iterations() * ROUND_TRIPS);
}
void BM_PingPong_StdBinarySemaphore(benchmark::State& state) {
  for (auto _ : state) {
    std::binary_semaphore to_other{0};
    std::binary_semaphore to_main{0};
    std::thread other([&] {
      for (int i = 0; i < ROUND_TRIPS; ++i) {
        to_other.acquire();
        to_main.release();
      }
    });
    for (int i = 0; i < ROUND_TRIPS; ++i) {
      to_other.release();
      to_main.acquire();
    }
    other.join();
  }
  state.SetItemsProcessed(state.iterations() * ROUND_TRIPS);
}
BENCHMARK(BM_PingPong_VorxPark)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PingPong_StdBinarySemaphore)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- interleaved

// On a shared machine the load changes between one benchmark and the next:
// these run ours and the peer in alternation, round after round, and keep
// each side's best round, so both see the same machine. The ratio counter is
// ours / peer.
template <class Ours, class Peer>
void interleaved(benchmark::State& state, int rounds, int per_round, Ours ours, Peer peer) {
  using Clock = std::chrono::steady_clock;
  double best_ours = 1e300;
  double best_peer = 1e300;
  for (auto _ : state) {
    for (int r = 0; r < rounds; ++r) {
      const auto t0 = Clock::now();
      for (int i = 0; i < per_round; ++i) ours();
      const auto t1 = Clock::now();
      for (int i = 0; i < per_round; ++i) peer();
      const auto t2 = Clock::now();
      best_ours = std::min(best_ours, std::chrono::duration<double, std::micro>(t1 - t0).count() / per_round);
      best_peer = std::min(best_peer, std::chrono::duration<double, std::micro>(t2 - t1).count() / per_round);
    }
  }
  state.counters["ours_us"] = best_ours;
  state.counters["peer_us"] = best_peer;
  state.counters["ratio"] = best_ours / best_peer;
}

void BM_SpawnJoin_InterleavedVsStdThread(benchmark::State& state) {
  interleaved(
      state, 30, 100, [] { (void)vorx::thread::spawn([] {}).join(); },
      [] { std::thread([] {}).join(); });
}
BENCHMARK(BM_SpawnJoin_InterleavedVsStdThread)->Iterations(1)->Unit(benchmark::kMillisecond);

void one_ping_pong_vorx() {
  std::atomic<bool> stop{false};
  const vorx::thread::Thread main = vorx::thread::current();
  std::atomic<const vorx::thread::Thread*> partner{nullptr};
  std::thread other([&] {
    const vorx::thread::Thread me = vorx::thread::current();
    partner.store(&me, std::memory_order_release);
    for (int i = 0; i < 1000; ++i) {
      vorx::thread::park();
      main.unpark();
    }
    while (!stop.load(std::memory_order_acquire)) vorx::thread::park();
  });
  const vorx::thread::Thread* peer;
  while ((peer = partner.load(std::memory_order_acquire)) == nullptr) {
  }
  for (int i = 0; i < 1000; ++i) {
    peer->unpark();
    vorx::thread::park();
  }
  stop.store(true, std::memory_order_release);
  peer->unpark();
  other.join();
}
void one_ping_pong_semaphore() {
  std::binary_semaphore to_other{0};
  std::binary_semaphore to_main{0};
  std::thread other([&] {
    for (int i = 0; i < 1000; ++i) {
      to_other.acquire();
      to_main.release();
    }
  });
  for (int i = 0; i < 1000; ++i) {
    to_other.release();
    to_main.acquire();
  }
  other.join();
}
// 1000 round trips a run, thread start included on both sides.
void BM_PingPong_InterleavedVsStdBinarySemaphore(benchmark::State& state) {
  interleaved(state, 30, 3, one_ping_pong_vorx, one_ping_pong_semaphore);
}
BENCHMARK(BM_PingPong_InterleavedVsStdBinarySemaphore)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
