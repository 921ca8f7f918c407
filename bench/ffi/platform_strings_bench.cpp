// Platform strings and paths beside their peers, in one binary:
//
//   - UTF-8 validation of 1 MiB of ASCII and of mixed text (Latin with
//     accents, Greek, Cyrillic, CJK and emoji), beside a plain
//     byte-at-a-time validator;
//   - components(), parent() and join() of a ten-component path, beside
//     std::filesystem::path doing the same (built from the same bytes each
//     time, and for reference also iterating one built beforehand);
//   - run_with_cstr of a short path, with the allocations it makes counted
//     at the library's allocation entry point (this program defines
//     __vorx_alloc, which every heap request of the library and of inline
//     library code goes through, and forwards to the system allocator).
#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "vorx/alloc/alloc/global.hpp"
#include "vorx/std/ffi/ffi.hpp"
#include "vorx/std/io/error.hpp"
#include "vorx/std/path/path.hpp"

namespace {
std::atomic<unsigned long> g_allocations{0};
}  // namespace

namespace __vorxc {
extern "C" void* __vorx_alloc(vorx::usize size, vorx::usize align) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __rdl_alloc(size, align);
}
}  // namespace __vorxc

namespace {

using vorx::i64;
using vorx::u8;
using vorx::usize;

// ------------------------------------------------------------ UTF-8

// The plain validator: one byte at a time, each lead checked against the
// ranges of well-formed sequences.
bool bytewise_valid(const u8* p, usize n) {
  usize i = 0;
  while (i < n) {
    const u8 b = p[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    auto cont = [&](usize k) { return i + k < n && (p[i + k] & 0xC0) == 0x80; };
    if (b >= 0xC2 && b <= 0xDF) {
      if (!cont(1)) return false;
      i += 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      if (i + 1 >= n) return false;
      const u8 s = p[i + 1];
      const u8 lo = b == 0xE0 ? 0xA0 : 0x80;
      const u8 hi = b == 0xED ? 0x9F : 0xBF;
      if (s < lo || s > hi || !cont(2)) return false;
      i += 3;
    } else if (b >= 0xF0 && b <= 0xF4) {
      if (i + 1 >= n) return false;
      const u8 s = p[i + 1];
      const u8 lo = b == 0xF0 ? 0x90 : 0x80;
      const u8 hi = b == 0xF4 ? 0x8F : 0xBF;
      if (s < lo || s > hi || !cont(2) || !cont(3)) return false;
      i += 4;
    } else {
      return false;
    }
  }
  return true;
}

constexpr usize MIB = 1 << 20;

std::string fill(const std::string& unit) {
  std::string s;
  while (s.size() + unit.size() <= MIB) s += unit;
  while (s.size() < MIB) s += ' ';
  return s;
}

const std::string& ascii_text() {
  static const std::string s = fill("The quick brown fox jumps over the lazy dog; 0123456789 <>{}[] ~!\n");
  return s;
}

const std::string& mixed_text() {
  static const std::string s = fill(
      "Grüße aus Zürich, café crème. Καλημέρα κόσμε. Здравствуй, мир. 你好，世界。"
      "こんにちは 😀🚀 naïve résumé — “quotes” €100 ");
  return s;
}

vorx::Slice<const u8> as_bytes(const std::string& s) { return {reinterpret_cast<const u8*>(s.data()), s.size()}; }

void Utf8_Ours_Ascii(benchmark::State& state) {
  const auto bytes = as_bytes(ascii_text());
  for (auto _ : state) benchmark::DoNotOptimize(vorx::str::from_utf8(bytes).is_ok());
  state.SetBytesProcessed(i64(state.iterations()) * i64(bytes.size()));
}
void Utf8_Bytewise_Ascii(benchmark::State& state) {
  const std::string& s = ascii_text();
  for (auto _ : state) benchmark::DoNotOptimize(bytewise_valid(reinterpret_cast<const u8*>(s.data()), s.size()));
  state.SetBytesProcessed(i64(state.iterations()) * i64(s.size()));
}
void Utf8_Ours_Mixed(benchmark::State& state) {
  const auto bytes = as_bytes(mixed_text());
  for (auto _ : state) benchmark::DoNotOptimize(vorx::str::from_utf8(bytes).is_ok());
  state.SetBytesProcessed(i64(state.iterations()) * i64(bytes.size()));
}
void Utf8_Bytewise_Mixed(benchmark::State& state) {
  const std::string& s = mixed_text();
  for (auto _ : state) benchmark::DoNotOptimize(bytewise_valid(reinterpret_cast<const u8*>(s.data()), s.size()));
  state.SetBytesProcessed(i64(state.iterations()) * i64(s.size()));
}
BENCHMARK(Utf8_Ours_Ascii);
BENCHMARK(Utf8_Bytewise_Ascii);
BENCHMARK(Utf8_Ours_Mixed);
BENCHMARK(Utf8_Bytewise_Mixed);

// ------------------------------------------------------------ paths

const std::string TEN_COMPONENTS = "/usr/local/share/vorx/examples/paths/deep/tree/of/file.txt";

void Components_Ours(benchmark::State& state) {
  const vorx::path::Path p = std::string_view(TEN_COMPONENTS);
  for (auto _ : state) {
    usize n = 0;
    for (vorx::path::Component c : p.components()) n += c.as_os_str().size();
    benchmark::DoNotOptimize(n);
  }
}
void Components_StdFilesystem(benchmark::State& state) {
  for (auto _ : state) {
    const std::filesystem::path p(TEN_COMPONENTS);
    usize n = 0;
    for (const auto& c : p) n += c.native().size();
    benchmark::DoNotOptimize(n);
  }
}
void Components_StdFilesystemPrebuilt(benchmark::State& state) {
  const std::filesystem::path p(TEN_COMPONENTS);
  for (auto _ : state) {
    usize n = 0;
    for (const auto& c : p) n += c.native().size();
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(Components_Ours);
BENCHMARK(Components_StdFilesystem);
BENCHMARK(Components_StdFilesystemPrebuilt);

void Parent_Ours(benchmark::State& state) {
  const vorx::path::Path p = std::string_view(TEN_COMPONENTS);
  for (auto _ : state) benchmark::DoNotOptimize(p.parent()->as_os_str().size());
}
void Parent_StdFilesystem(benchmark::State& state) {
  const std::filesystem::path p(TEN_COMPONENTS);
  for (auto _ : state) benchmark::DoNotOptimize(p.parent_path().native().size());
}
BENCHMARK(Parent_Ours);
BENCHMARK(Parent_StdFilesystem);

void Join_Ours(benchmark::State& state) {
  const vorx::path::Path p = std::string_view(TEN_COMPONENTS);
  for (auto _ : state) benchmark::DoNotOptimize(p.join("extra").as_os_str().size());
}
void Join_StdFilesystem(benchmark::State& state) {
  const std::filesystem::path p(TEN_COMPONENTS);
  for (auto _ : state) benchmark::DoNotOptimize((p / "extra").native().size());
}
BENCHMARK(Join_Ours);
BENCHMARK(Join_StdFilesystem);

// ------------------------------------------------------------ run_with_cstr

template <bool LONG>
void RunWithCstr(benchmark::State& state) {
  const std::string path = LONG ? std::string(400, 'p') : TEN_COMPONENTS;
  const auto bytes = as_bytes(path);
  const unsigned long before = g_allocations.load();
  for (auto _ : state) {
    auto r = vorx::ffi::run_with_cstr(bytes, [](vorx::ffi::CStr c) -> vorx::io::Result<usize> {
      return vorx::Ok(c.count_bytes());
    });
    benchmark::DoNotOptimize(r.value());
  }
  state.counters["allocs/iter"] =
      benchmark::Counter(double(g_allocations.load() - before) / double(state.iterations()));
}
void RunWithCstr_Short(benchmark::State& state) { RunWithCstr<false>(state); }
void RunWithCstr_Long400(benchmark::State& state) { RunWithCstr<true>(state); }
BENCHMARK(RunWithCstr_Short);
BENCHMARK(RunWithCstr_Long400);

}  // namespace

BENCHMARK_MAIN();
