// The formatting engine beside {fmt} and snprintf.
//
//   u64 Display into a reused buffer: vorx::write<"{}"> vs fmt::format_to with
//   FMT_COMPILE("{}") vs snprintf("%lu")
//   a log line: vorx::format<"{} {:>8} {:#x} {:?}"> vs fmt::format
//   str Debug of 1 KiB of ASCII text, in bytes per second
//   str padded to a width ({:>1100}) and cut to a precision ({:.500}), 1 KiB
//   of ASCII and 1 KiB of mixed UTF-8, vs fmt::format_to with FMT_COMPILE
#include <benchmark/benchmark.h>
#include <fmt/compile.h>
#include <fmt/format.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "vorx/fmt.hpp"

namespace {

// A fixed buffer reused across iterations.
struct Buffer {
  // write_str copies without a bounds check, so this has to hold the largest output written here,
  // 1 KiB of text in Debug form.
  char data[2048];
  vorx::usize len = 0;
  // Appends at len, so one write call may deliver its output in several pieces. Callers set len
  // back to 0 before each write; otherwise the outputs would pile up until they ran past data.
  vorx::core::fmt::Result write_str(vorx::Str s) {
    std::memcpy(data + len, s.data(), s.size());
    len += s.size();
    return vorx::Ok();
  }
};

// Two sets of 1024 values in a fixed shuffled order: every length from 1 to
// 20 digits equally often (the hard case: lengths, and so branches, change
// at random), and uniformly random u64 values (almost all 19 or 20 digits).
const std::vector<vorx::u64>& numbers(int set) {
  static const std::vector<vorx::u64> mixed = [] {
    std::vector<vorx::u64> v;
    std::mt19937_64 rng(42);
    for (int i = 0; i < 1024; ++i) {
      // The digit counts cycle through 1 to 20. As 1024 is 51 * 20 + 4, lengths 1 to 4 occur 52
      // times and the others 51. For i = 2, digits is 3, lo is 100, hi is 999, and the value is
      // 100 + rng() % 900.
      const int digits = 1 + i % 20;
      vorx::u64 lo = 1;
      for (int d = 1; d < digits; ++d) lo *= 10;
      // For 20 digits lo is 10^19 and lo * 10 would overflow, so the range ends at the largest u64
      // instead.
      const vorx::u64 hi = digits == 20 ? ~vorx::u64{0} : lo * 10 - 1;
      v.push_back(lo + rng() % (hi - lo + 1));
    }
    // Without the shuffle the lengths would follow a repeating 1 to 20 cycle, which a branch
    // predictor could learn.
    std::shuffle(v.begin(), v.end(), rng);
    return v;
  }();
  static const std::vector<vorx::u64> uniform = [] {
    std::vector<vorx::u64> v;
    std::mt19937_64 rng(7);
    for (int i = 0; i < 1024; ++i) v.push_back(rng());
    return v;
  }();
  return set == 0 ? mixed : uniform;
}

void BM_u64_vorx_write(benchmark::State& state) {
  // Fetched before the timed loop, because the first call builds both sets.
  const auto& values = numbers(static_cast<int>(state.range(0)));
  vorx::String buf = vorx::String::with_capacity(64);
  vorx::usize i = 0;
  for (auto _ : state) {
    buf.clear();
    (void)vorx::write<"{}">(buf, values[i++ & 1023]);
    benchmark::DoNotOptimize(buf.data());
  }
}
BENCHMARK(BM_u64_vorx_write)->Arg(0)->Arg(1);

void BM_u64_vorx_write_fixed_buffer(benchmark::State& state) {
  const auto& values = numbers(static_cast<int>(state.range(0)));
  Buffer buf;
  vorx::usize i = 0;
  for (auto _ : state) {
    buf.len = 0;
    (void)vorx::write<"{}">(buf, values[i++ & 1023]);
    benchmark::DoNotOptimize(buf.data);
    benchmark::DoNotOptimize(buf.len);
  }
}
BENCHMARK(BM_u64_vorx_write_fixed_buffer)->Arg(0)->Arg(1);

// The same through the byte code, as compiled code renders: format_args and
// core::fmt::write walking the template.
void BM_u64_vorx_byte_code(benchmark::State& state) {
  const auto& values = numbers(static_cast<int>(state.range(0)));
  vorx::String buf = vorx::String::with_capacity(64);
  vorx::usize i = 0;
  for (auto _ : state) {
    buf.clear();
    (void)vorx::core::fmt::write(vorx::core::fmt::Write::of(buf), vorx::format_args<"{}">(values[i++ & 1023]));
    benchmark::DoNotOptimize(buf.data());
  }
}
BENCHMARK(BM_u64_vorx_byte_code)->Arg(0)->Arg(1);

void BM_u64_fmt_format_to_compile(benchmark::State& state) {
  const auto& values = numbers(static_cast<int>(state.range(0)));
  char buf[64];
  vorx::usize i = 0;
  for (auto _ : state) {
    char* end = fmt::format_to(buf, FMT_COMPILE("{}"), values[i++ & 1023]);
    benchmark::DoNotOptimize(buf);
    benchmark::DoNotOptimize(end);
  }
}
BENCHMARK(BM_u64_fmt_format_to_compile)->Arg(0)->Arg(1);

void BM_u64_snprintf(benchmark::State& state) {
  const auto& values = numbers(static_cast<int>(state.range(0)));
  char buf[64];
  vorx::usize i = 0;
  for (auto _ : state) {
    int n = std::snprintf(buf, sizeof buf, "%lu", static_cast<unsigned long>(values[i++ & 1023]));
    benchmark::DoNotOptimize(buf);
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_u64_snprintf)->Arg(0)->Arg(1);

void BM_log_line_vorx_format(benchmark::State& state) {
  const auto& values = numbers(0);
  const vorx::Str name = "worker";
  const vorx::Str what = "request \"GET /index\" done";
  vorx::usize i = 0;
  for (auto _ : state) {
    const vorx::u64 v = values[i++ & 1023];
    // The string is created and destroyed within each iteration, so both are part of the measured
    // time, unlike in the reused-buffer benchmarks above.
    vorx::String s = vorx::format<"{} {:>8} {:#x} {:?}">(static_cast<vorx::i32>(v), name, v, what);
    benchmark::DoNotOptimize(s.data());
  }
}
BENCHMARK(BM_log_line_vorx_format);

void BM_log_line_fmt_format(benchmark::State& state) {
  const auto& values = numbers(0);
  const std::string_view name = "worker";
  const std::string_view what = "request \"GET /index\" done";
  vorx::usize i = 0;
  for (auto _ : state) {
    const vorx::u64 v = values[i++ & 1023];
    // The cast keeps the low 32 bits, so the first field can be negative for large v. For v = 255
    // the line is: 255   worker 0xff "request \"GET /index\" done", with the name padded on the
    // left to 8 columns.
    std::string s = fmt::format("{} {:>8} {:#x} {:?}", static_cast<vorx::i32>(v), name, v, what);
    benchmark::DoNotOptimize(s.data());
  }
}
BENCHMARK(BM_log_line_fmt_format);

const std::string& ascii_kib() {
  static const std::string text = [] {
    std::string t;
    const char* words = "The quick brown fox jumps over the lazy dog; 0123456789 (ok). ";
    while (t.size() < 1024) t += words;
    // The phrase is 62 bytes long, so 17 copies make 1054 and the cut brings the text to exactly
    // 1024, the size both byte rates below assume.
    t.resize(1024);
    return t;
  }();
  return text;
}

void BM_str_debug_1k_vorx(benchmark::State& state) {
  const vorx::Str text(ascii_kib());
  Buffer buf;
  for (auto _ : state) {
    buf.len = 0;
    (void)vorx::write<"{:?}">(buf, text);
    benchmark::DoNotOptimize(buf.data);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 1024);
}
BENCHMARK(BM_str_debug_1k_vorx);

void BM_str_debug_1k_fmt(benchmark::State& state) {
  const std::string_view text(ascii_kib());
  // The text has no quotes, backslashes or control characters, so nothing is escaped and the
  // output is 1026 bytes with its two quotes.
  char buf[2048];
  for (auto _ : state) {
    char* end = fmt::format_to(buf, FMT_COMPILE("{:?}"), text);
    benchmark::DoNotOptimize(buf);
    benchmark::DoNotOptimize(end);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 1024);
}
BENCHMARK(BM_str_debug_1k_fmt);

// 1 KiB of valid UTF-8 mixing 1-, 2-, 3- and 4-byte characters: "abcd",
// U+00E9, U+00DF, U+20AC, U+1D11E (15 bytes, 8 characters) repeated, cut
// after the ASCII of a repetition so that it stays whole: 548 characters.
// Each of these is one column wide to {fmt} as well, so both sides pad the
// same number of fill characters.
const std::string& mixed_utf8_kib() {
  static const std::string text = [] {
    std::string t;
    const char* mix = "abcd\xC3\xA9\xC3\x9F\xE2\x82\xAC\xF0\x9D\x84\x9E";
    while (t.size() < 1024) t += mix;
    t.resize(1024);  // 68 repetitions and "abcd"
    return t;
  }();
  return text;
}

const std::string& pad_text(vorx::i64 which) { return which == 0 ? ascii_kib() : mixed_utf8_kib(); }

// Arguments: text (0 ASCII, 1 mixed UTF-8), then the form (0 width {:>1100}, 1
// precision {:.500}). The width is larger than the text, so the whole text
// is counted and padded; the precision keeps the first 500 characters.
void BM_str_pad_1k_vorx(benchmark::State& state) {
  const vorx::Str text(pad_text(state.range(0)));
  Buffer buf;
  if (state.range(1) == 0) {
    for (auto _ : state) {
      buf.len = 0;
      (void)vorx::write<"{:>1100}">(buf, text);
      benchmark::DoNotOptimize(buf.data);
    }
  } else {
    for (auto _ : state) {
      buf.len = 0;
      (void)vorx::write<"{:.500}">(buf, text);
      benchmark::DoNotOptimize(buf.data);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 1024);
}
BENCHMARK(BM_str_pad_1k_vorx)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1});

void BM_str_pad_1k_fmt(benchmark::State& state) {
  const std::string_view text(pad_text(state.range(0)));
  char buf[2048];
  if (state.range(1) == 0) {
    for (auto _ : state) {
      char* end = fmt::format_to(buf, FMT_COMPILE("{:>1100}"), text);
      benchmark::DoNotOptimize(buf);
      benchmark::DoNotOptimize(end);
    }
  } else {
    for (auto _ : state) {
      char* end = fmt::format_to(buf, FMT_COMPILE("{:.500}"), text);
      benchmark::DoNotOptimize(buf);
      benchmark::DoNotOptimize(end);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 1024);
}
BENCHMARK(BM_str_pad_1k_fmt)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1});

}  // namespace

BENCHMARK_MAIN();
