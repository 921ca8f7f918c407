// Channels beside a mutex + condition-variable queue (std::mutex,
// std::condition_variable, std::deque) in one binary: throughput with one
// and with four producers, and a rendezvous ping-pong beside a condition
// variable pair.
//
// Each benchmark runs ours and the peer in alternation, round after round,
// and keeps each side's best round, so that both see the same machine load;
// the ratio counter is ours / peer (time: below 1 means ours is faster).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "vorx/std/sync/mpsc/mpsc.hpp"

namespace {

using vorx::u64;

constexpr u64 VALUES = 10'000'000;
constexpr int ROUND_TRIPS = 100'000;

// The peer queue: what a C++ programmer writes without a channel library.
class CondvarQueue {
 public:
  void push(u64 v) {
    {
      std::lock_guard<std::mutex> lock(m_);
      q_.push_back(v);
    }
    cv_.notify_one();
  }
  void close() {
    {
      std::lock_guard<std::mutex> lock(m_);
      closed_ = true;
    }
    cv_.notify_all();
  }
  // False once closed and empty.
  bool pop(u64& out) {
    std::unique_lock<std::mutex> lock(m_);
    cv_.wait(lock, [&] { return !q_.empty() || closed_; });
    if (q_.empty()) return false;
    out = q_.front();
    q_.pop_front();
    return true;
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<u64> q_;
  bool closed_ = false;
};

u64 vorx_throughput(int producers) {
  auto [tx, rx] = vorx::sync::mpsc::channel<u64>();
  std::vector<std::thread> threads;
  for (int p = 0; p < producers; ++p)
    threads.emplace_back([tx = tx, p, producers] {
      for (u64 i = static_cast<u64>(p); i < VALUES; i += static_cast<u64>(producers)) (void)tx.send(i);
    });
  { auto gone = std::move(tx); }
  u64 sum = 0;
  for (u64 v : rx) sum += v;
  for (auto& t : threads) t.join();
  return sum;
}

u64 peer_throughput(int producers) {
  CondvarQueue q;
  std::vector<std::thread> threads;
  std::atomic<int> left{producers};
  for (int p = 0; p < producers; ++p)
    threads.emplace_back([&q, &left, p, producers] {
      for (u64 i = static_cast<u64>(p); i < VALUES; i += static_cast<u64>(producers)) q.push(i);
      if (left.fetch_sub(1) == 1) q.close();
    });
  u64 sum = 0;
  u64 v;
  while (q.pop(v)) sum += v;
  for (auto& t : threads) t.join();
  return sum;
}

// A value sent back and forth over two rendezvous channels.
void vorx_ping_pong() {
  auto [ping_tx, ping_rx] = vorx::sync::mpsc::sync_channel<int>(0);
  auto [pong_tx, pong_rx] = vorx::sync::mpsc::sync_channel<int>(0);
  std::thread other([&, ping_rx = std::move(ping_rx), pong_tx = std::move(pong_tx)] {
    for (int v : ping_rx) (void)pong_tx.send(v + 1);
  });
  int v = 0;
  for (int i = 0; i < ROUND_TRIPS; ++i) {
    (void)ping_tx.send(v);
    v = pong_rx.recv().unwrap();
  }
  { auto gone = std::move(ping_tx); }
  other.join();
  benchmark::DoNotOptimize(v);
}

// The same over one mutex and two condition variables.
void peer_ping_pong() {
  std::mutex m;
  std::condition_variable to_other, to_main;
  int turn = 0;  // 0: main's, 1: other's, 2: stop
  int value = 0;
  std::thread other([&] {
    std::unique_lock<std::mutex> lock(m);
    for (;;) {
      to_other.wait(lock, [&] { return turn != 0; });
      if (turn == 2) return;
      ++value;
      turn = 0;
      to_main.notify_one();
    }
  });
  for (int i = 0; i < ROUND_TRIPS; ++i) {
    std::unique_lock<std::mutex> lock(m);
    turn = 1;
    to_other.notify_one();
    to_main.wait(lock, [&] { return turn == 0; });
  }
  {
    std::lock_guard<std::mutex> lock(m);
    turn = 2;
  }
  to_other.notify_one();
  other.join();
  benchmark::DoNotOptimize(value);
}

template <class Ours, class Peer>
void interleaved(benchmark::State& state, int rounds, Ours ours, Peer peer) {
  using Clock = std::chrono::steady_clock;
  double best_ours = 1e300;
  double best_peer = 1e300;
  for (auto _ : state) {
    for (int r = 0; r < rounds; ++r) {
      const auto t0 = Clock::now();
      ours();
      const auto t1 = Clock::now();
      peer();
      const auto t2 = Clock::now();
      best_ours = std::min(best_ours, std::chrono::duration<double, std::milli>(t1 - t0).count());
      best_peer = std::min(best_peer, std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
  }
  state.counters["ours_ms"] = best_ours;
  state.counters["peer_ms"] = best_peer;
  state.counters["ratio"] = best_ours / best_peer;
}

void BM_Throughput_1Producer_VsCondvarQueue(benchmark::State& state) {
  interleaved(
      state, 9, [] { benchmark::DoNotOptimize(vorx_throughput(1)); },
      [] { benchmark::DoNotOptimize(peer_throughput(1)); });
}
void BM_Throughput_4Producers_VsCondvarQueue(benchmark::State& state) {
  interleaved(
      state, 9, [] { benchmark::DoNotOptimize(vorx_throughput(4)); },
      [] { benchmark::DoNotOptimize(peer_throughput(4)); });
}
void BM_RendezvousPingPong_VsCondvarPair(benchmark::State& state) {
  interleaved(state, 5, vorx_ping_pong, peer_ping_pong);
}
BENCHMARK(BM_Throughput_1Producer_VsCondvarQueue)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Throughput_4Producers_VsCondvarQueue)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RendezvousPingPong_VsCondvarPair)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
