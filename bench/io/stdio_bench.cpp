// Printing lines to standard output, beside the C stream and {fmt}.
//
// Each benchmark points descriptor 1 at its target (/dev/null, or a pipe
// that a thread drains) for the timed loop only, so the benchmark's own
// report still reaches the terminal. The peers write through a C stream of
// their own on the same descriptor: line-buffered like our standard output
// (one write per line), or fully buffered beside our BufWriter.
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include <iostream>

#include "vorx/vorx.hpp"

namespace {

constexpr const char* WORD = "hello world";

// Descriptor 1 goes to `target` for the life of the object.
class Redirect {
 public:
  explicit Redirect(int target) {
    std::cout.flush();
    fflush(stdout);
    saved_ = dup(1);
    dup2(target, 1);
  }
  ~Redirect() {
    dup2(saved_, 1);
    close(saved_);
  }

 private:
  int saved_;
};

// A pipe whose reading end a thread empties until the writing end closes.
class DrainedPipe {
 public:
  DrainedPipe() {
    if (pipe(fds_) != 0) abort();
    pthread_create(&reader_, nullptr, drain, &fds_[0]);
  }
  ~DrainedPipe() {
    close(fds_[1]);
    pthread_join(reader_, nullptr);
    close(fds_[0]);
  }
  int write_end() const { return fds_[1]; }

 private:
  static void* drain(void* p) {
    static thread_local char buf[1 << 16];
    while (read(*static_cast<int*>(p), buf, sizeof buf) > 0) {
    }
    return nullptr;
  }
  int fds_[2];
  pthread_t reader_;
};

// A target descriptor for the loop: /dev/null or a drained pipe.
struct Target {
  explicit Target(bool to_pipe) {
    if (to_pipe) pipe_ = new DrainedPipe;
    else null_ = open("/dev/null", O_WRONLY | O_CLOEXEC);
  }
  ~Target() {
    delete pipe_;
    if (null_ >= 0) close(null_);
  }
  int fd() const { return pipe_ ? pipe_->write_end() : null_; }
  DrainedPipe* pipe_ = nullptr;
  int null_ = -1;
};

// A C stream on a duplicate of descriptor 1 with the given buffering.
FILE* c_stream(int mode) {
  FILE* f = fdopen(dup(1), "w");
  setvbuf(f, nullptr, mode, BUFSIZ);
  return f;
}

void vorx_println(benchmark::State& state, bool to_pipe) {
  Target target(to_pipe);
  Redirect r(target.fd());
  long i = 0;
  for (auto _ : state) vorx::println<"{} {}">(i++, vorx::Str(WORD));
  (void)vorx::io::stdout().flush();
  state.SetItemsProcessed(state.iterations());
}

void fmt_print_line_buffered(benchmark::State& state, bool to_pipe) {
  Target target(to_pipe);
  Redirect r(target.fd());
  FILE* f = c_stream(_IOLBF);
  long i = 0;
  for (auto _ : state) fmt::print(f, "{} {}\n", i++, WORD);
  fclose(f);
  state.SetItemsProcessed(state.iterations());
}

void printf_line_buffered(benchmark::State& state, bool to_pipe) {
  Target target(to_pipe);
  Redirect r(target.fd());
  FILE* f = c_stream(_IOLBF);
  long i = 0;
  for (auto _ : state) fprintf(f, "%ld %s\n", i++, WORD);
  fclose(f);
  state.SetItemsProcessed(state.iterations());
}

// The floor for one write per line: a ready line of the same length handed
// to write(2), no formatting and no lock. No line-at-a-time printer can be
// faster than this.
void write_syscall_only(benchmark::State& state, bool to_pipe) {
  Target target(to_pipe);
  Redirect r(target.fd());
  const char line[] = "1234567 hello world\n";
  for (auto _ : state) benchmark::DoNotOptimize(::write(1, line, sizeof line - 1));
  state.SetItemsProcessed(state.iterations());
}

void vorx_bufwriter(benchmark::State& state, bool to_pipe) {
  Target target(to_pipe);
  Redirect r(target.fd());
  {
    vorx::io::BufWriter out(vorx::io::stdout().lock());
    long i = 0;
    for (auto _ : state) (void)vorx::write<"{} {}\n">(out, i++, vorx::Str(WORD));
    (void)out.flush();
  }
  state.SetItemsProcessed(state.iterations());
}

void printf_fully_buffered(benchmark::State& state, bool to_pipe) {
  Target target(to_pipe);
  Redirect r(target.fd());
  FILE* f = c_stream(_IOFBF);
  long i = 0;
  for (auto _ : state) fprintf(f, "%ld %s\n", i++, WORD);
  fclose(f);
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK_CAPTURE(vorx_println, devnull, false);
BENCHMARK_CAPTURE(fmt_print_line_buffered, devnull, false);
BENCHMARK_CAPTURE(printf_line_buffered, devnull, false);
BENCHMARK_CAPTURE(write_syscall_only, devnull, false);
BENCHMARK_CAPTURE(vorx_println, pipe, true);
BENCHMARK_CAPTURE(fmt_print_line_buffered, pipe, true);
BENCHMARK_CAPTURE(printf_line_buffered, pipe, true);
BENCHMARK_CAPTURE(write_syscall_only, pipe, true);
BENCHMARK_CAPTURE(vorx_bufwriter, devnull, false);
BENCHMARK_CAPTURE(printf_fully_buffered, devnull, false);
BENCHMARK_CAPTURE(vorx_bufwriter, pipe, true);
BENCHMARK_CAPTURE(printf_fully_buffered, pipe, true);

}  // namespace

BENCHMARK_MAIN();
