// Address parsing and printing beside the C library's inet_pton and
// inet_ntop, on 1024 random addresses (IPv6 with zero runs of every length
// and place, so that compression varies), and the padded display of an
// IPv6 socket address, which allocates nothing.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "vorx/fmt.hpp"
#include "vorx/std/net/addr.hpp"

extern "C" {
// These are glibc's own allocator entry points. The replacements below forward to them, because
// calling malloc by its usual name from inside a replacement would recurse without end.
void* __libc_malloc(size_t);
void* __libc_realloc(void*, size_t);
void* __libc_calloc(size_t, size_t);
void __libc_free(void*);
}

namespace {
// Counts calls to malloc, calloc and realloc on any thread, but not to free. It is
// constant-initialised, so allocations made during static initialisation, before main, can already
// count on it.
std::atomic<unsigned long> g_allocations{0};
}

extern "C" {
// A malloc defined in the program takes the place of the C library's for the whole process, so
// allocations through operator new are counted too. Relaxed order is enough because only the total
// matters and no other data is published through the counter.
void* malloc(size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(n, size);
}
// Every call counts as one, even if the block is resized in place.
void* realloc(void* p, size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
}

namespace {

using namespace vorx::net;

// A formatting sink that appends to a fixed array and never allocates. Callers set len back to 0
// before each write, and the text written since that reset must fit in 128 bytes. No terminator is
// added; len alone marks the end.
struct Buffer {
  char data[128];
  vorx::usize len = 0;
  vorx::core::fmt::Result write_str(vorx::Str s) {
    std::memcpy(data + len, s.data(), s.size());
    len += s.size();
    return vorx::Ok();
  }
};

std::vector<Ipv6Addr> make_v6() {
  std::mt19937_64 rng(6);
  std::vector<Ipv6Addr> v;
  for (int i = 0; i < 1024; ++i) {
    std::array<vorx::u16, 8> g{};
    // About one group in three becomes zero, so an address has between two and three zero groups
    // on average. The second rng() call is made only for the other groups, and its cast keeps the
    // low 16 bits.
    for (auto& s : g) s = rng() % 3 == 0 ? 0 : vorx::u16(rng());
    v.push_back(Ipv6Addr(g));
  }
  return v;
}
std::vector<Ipv4Addr> make_v4() {
  std::mt19937_64 rng(4);
  std::vector<Ipv4Addr> v;
  for (int i = 0; i < 1024; ++i) v.push_back(Ipv4Addr(static_cast<vorx::u32>(rng())));
  return v;
}
// The texts come from the vorx formatter, so both parsers are timed on identical spellings. The
// characters are copied into the std::string before the formatted temporary is destroyed.
template <class T>
std::vector<std::string> texts(const std::vector<T>& addrs) {
  std::vector<std::string> v;
  for (const T& a : addrs) v.emplace_back(std::string_view(vorx::format<"{}">(a)));
  return v;
}

// The order of these four matters: within one source file, dynamic initialisation follows the
// order of definition, so the addresses exist before their texts are made.
const std::vector<Ipv4Addr> V4 = make_v4();
const std::vector<Ipv6Addr> V6 = make_v6();
const std::vector<std::string> V4_TEXT = texts(V4);
const std::vector<std::string> V6_TEXT = texts(V6);

void BM_ParseIpv4_Vorx(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    // The mask wraps the index because the tables hold 1024 entries, a power of two: 1023 is
    // followed by 1024 & 1023, which is 0.
    const std::string& s = V4_TEXT[i++ & 1023];
    auto r = Ipv4Addr::parse_ascii(vorx::core::Slice<const vorx::u8>(reinterpret_cast<const vorx::u8*>(s.data()), s.size()));
    benchmark::DoNotOptimize(r);
  }
}
void BM_ParseIpv4_InetPton(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    in_addr out;
    benchmark::DoNotOptimize(inet_pton(AF_INET, V4_TEXT[i++ & 1023].c_str(), &out));
    benchmark::DoNotOptimize(out);
  }
}
void BM_ParseIpv6_Vorx(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    const std::string& s = V6_TEXT[i++ & 1023];
    auto r = Ipv6Addr::parse_ascii(vorx::core::Slice<const vorx::u8>(reinterpret_cast<const vorx::u8*>(s.data()), s.size()));
    benchmark::DoNotOptimize(r);
  }
}
void BM_ParseIpv6_InetPton(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    in6_addr out;
    benchmark::DoNotOptimize(inet_pton(AF_INET6, V6_TEXT[i++ & 1023].c_str(), &out));
    benchmark::DoNotOptimize(out);
  }
}

void BM_DisplayIpv4_Vorx(benchmark::State& state) {
  size_t i = 0;
  Buffer b;
  for (auto _ : state) {
    // Without this reset the texts would pile up and run past the array after a few iterations.
    b.len = 0;
    (void)vorx::write<"{}">(b, V4[i++ & 1023]);
    benchmark::DoNotOptimize(b.data);
  }
}
void BM_DisplayIpv4_InetNtop(benchmark::State& state) {
  size_t i = 0;
  char buf[INET_ADDRSTRLEN];
  for (auto _ : state) {
    // The conversion to the C structure happens inside the loop, so its cost is part of the
    // inet_ntop figure.
    const in_addr raw = to_in_addr(V4[i++ & 1023]);
    benchmark::DoNotOptimize(inet_ntop(AF_INET, &raw, buf, sizeof buf));
  }
}
void BM_DisplayIpv6_Vorx(benchmark::State& state) {
  size_t i = 0;
  Buffer b;
  for (auto _ : state) {
    b.len = 0;
    (void)vorx::write<"{}">(b, V6[i++ & 1023]);
    benchmark::DoNotOptimize(b.data);
  }
}
void BM_DisplayIpv6_InetNtop(benchmark::State& state) {
  size_t i = 0;
  char buf[INET6_ADDRSTRLEN];
  for (auto _ : state) {
    const in6_addr raw = to_in6_addr(V6[i++ & 1023]);
    benchmark::DoNotOptimize(inet_ntop(AF_INET6, &raw, buf, sizeof buf));
  }
}

// "{:>60}" of "[v6%scope]:port": through the 58-byte stack buffer and pad().
void BM_DisplaySocketV6Padded_Vorx(benchmark::State& state) {
  size_t i = 0;
  Buffer b;
  // The baseline leaves out what the static tables and earlier benchmarks allocated.
  const unsigned long before = g_allocations.load();
  for (auto _ : state) {
    b.len = 0;
    (void)vorx::write<"{:>60}">(b, SocketAddrV6(V6[i++ & 1023], 443, 0, 7));
    benchmark::DoNotOptimize(b.data);
  }
  // This is the total over the whole loop, not a figure per iteration, so a single stray
  // allocation shows up.
  state.counters["allocations"] = double(g_allocations.load() - before);
}

BENCHMARK(BM_ParseIpv4_Vorx);
BENCHMARK(BM_ParseIpv4_InetPton);
BENCHMARK(BM_ParseIpv6_Vorx);
BENCHMARK(BM_ParseIpv6_InetPton);
BENCHMARK(BM_DisplayIpv4_Vorx);
BENCHMARK(BM_DisplayIpv4_InetNtop);
BENCHMARK(BM_DisplayIpv6_Vorx);
BENCHMARK(BM_DisplayIpv6_InetNtop);
BENCHMARK(BM_DisplaySocketV6Padded_Vorx);

}  // namespace

BENCHMARK_MAIN();
