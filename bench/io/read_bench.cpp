// Reading a whole source into a fresh vector, beside a plain loop over the
// same source that grows a C buffer the same way (doubling).
//
// File: a 1 MiB temporary file, in the page cache, read through a
// descriptor reader (which writes straight into the vector's spare space).
// Memory: a reader that has only read() and copies from memory, the case
// where the spare space must be initialised before the reader sees it.
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "vorx/vorx.hpp"

namespace {

constexpr size_t SIZE = 1 << 20;

const char* source_bytes() {
  static char* bytes = [] {
    char* b = static_cast<char*>(malloc(SIZE));
    for (size_t i = 0; i < SIZE; ++i) b[i] = static_cast<char>('a' + i % 26);
    return b;
  }();
  return bytes;
}

// A temporary file holding the source bytes, removed at once.
int source_file() {
  static int fd = [] {
    char path[] = "/tmp/vorx_read_benchXXXXXX";
    const int f = mkstemp(path);
    if (f < 0 || write(f, source_bytes(), SIZE) != static_cast<ssize_t>(SIZE)) abort();
    unlink(path);
    return f;
  }();
  return fd;
}

struct MemoryReader final : vorx::io::Read {
  size_t pos = 0;
  vorx::io::Result<vorx::usize> read(vorx::Slice<vorx::u8> buf) override {
    size_t n = SIZE - pos;
    if (n > buf.size()) n = buf.size();
    memcpy(buf.data(), source_bytes() + pos, n);
    pos += n;
    return vorx::Ok(n);
  }
};

// The peer: read into a realloc'd buffer that doubles when full.
template <class ReadFn>
size_t c_read_to_end(ReadFn read_some) {
  size_t cap = 0, len = 0;
  char* buf = nullptr;
  for (;;) {
    if (cap - len < 32) {
      cap = cap * 2 > len + 32 ? cap * 2 : len + 32;
      buf = static_cast<char*>(realloc(buf, cap));
    }
    const ssize_t n = read_some(buf + len, cap - len);
    if (n <= 0) break;
    len += static_cast<size_t>(n);
  }
  benchmark::DoNotOptimize(buf);
  free(buf);
  return len;
}

void vorx_file(benchmark::State& state) {
  const int fd = source_file();
  for (auto _ : state) {
    lseek(fd, 0, SEEK_SET);
    vorx::io::PipeReader r(vorx::io::OwnedFd(dup(fd)));
    vorx::Vec<vorx::u8> v;
    if (r.read_to_end(v).unwrap() != SIZE) abort();
    benchmark::DoNotOptimize(v.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SIZE));
}

void c_read_file(benchmark::State& state) {
  const int fd = source_file();
  for (auto _ : state) {
    lseek(fd, 0, SEEK_SET);
    const int d = dup(fd);
    if (c_read_to_end([&](char* p, size_t n) { return ::read(d, p, n); }) != SIZE) abort();
    close(d);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SIZE));
}

void vorx_memory(benchmark::State& state) {
  for (auto _ : state) {
    MemoryReader r;
    vorx::Vec<vorx::u8> v;
    if (r.read_to_end(v).unwrap() != SIZE) abort();
    benchmark::DoNotOptimize(v.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SIZE));
}

void c_read_memory(benchmark::State& state) {
  for (auto _ : state) {
    size_t pos = 0;
    const size_t n = c_read_to_end([&](char* p, size_t want) {
      size_t k = SIZE - pos < want ? SIZE - pos : want;
      memcpy(p, source_bytes() + pos, k);
      pos += k;
      return static_cast<ssize_t>(k);
    });
    if (n != SIZE) abort();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * SIZE));
}

BENCHMARK(vorx_file);
BENCHMARK(c_read_file);
BENCHMARK(vorx_memory);
BENCHMARK(c_read_memory);

}  // namespace

BENCHMARK_MAIN();
