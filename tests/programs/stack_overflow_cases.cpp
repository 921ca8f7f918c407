// Faults seen from outside: overflows of the main thread and of spawned
// threads are reported, every other fault keeps its default death, and a
// program's own fault handlers stay in charge.
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include "vorx/vorx.hpp"
#include "vorx/std/sys/pal/unix/stack_overflow/guard.hpp"

namespace {

// Recursion the compiler can neither flatten nor turn into a loop.
__attribute__((noinline)) unsigned recurse(unsigned depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  return recurse(depth + 1) + frame[0];
}

// The fault itself, not the undefined-behaviour check of a sanitizer build.
__attribute__((noinline, no_sanitize_undefined)) int load_null() {
  volatile int* p = nullptr;
  return *p;
}

const char* altstack_state() {
  stack_t s;
  sigaltstack(nullptr, &s);
  return (s.ss_flags & SS_DISABLE) ? "none" : "set";
}

void own_handler(int sig) {
  const char* m = sig == SIGSEGV ? "own SIGSEGV handler\n" : "own SIGBUS handler\n";
  if (::write(2, m, strlen(m)) < 0) {}
  ::_exit(42);
}

int run(const char* mode) {
  if (!strcmp(mode, "main")) return static_cast<int>(recurse(0));
  if (!strcmp(mode, "named") || !strcmp(mode, "unnamed")) {
    vorx::thread::Builder b;
    if (!strcmp(mode, "named")) b.name("deep diver");
    auto h = std::move(b).spawn([] { return recurse(0); }).unwrap();
    (void)h.join();
    return 0;
  }
  if (!strcmp(mode, "null")) return load_null();
  if (!strcmp(mode, "altstacks")) {
    // The main thread and a spawned thread both got an alternate stack.
    vorx::println<"main {}">(altstack_state());
    auto h = vorx::thread::spawn([] { vorx::println<"spawned {}">(altstack_state()); });
    (void)h.join();
    return 0;
  }
  if (!strcmp(mode, "own-handlers")) {
    vorx::println<"main {}">(altstack_state());
    auto h = vorx::thread::spawn([] { vorx::println<"spawned {}">(altstack_state()); });
    (void)h.join();
    return static_cast<int>(recurse(0));
  }
  if (!strcmp(mode, "keeps-own-altstack")) {
    auto h = vorx::thread::spawn([] {
      // A thread that sets its own alternate stack before asking keeps it.
      static char mine[65536];
      stack_t s{};
      s.ss_sp = mine;
      s.ss_size = sizeof mine;
      sigaltstack(&s, nullptr);
      auto handler = vorx::sys::pal::unix::stack_overflow::make_handler(false, vorx::core::None);
      stack_t now;
      sigaltstack(nullptr, &now);
      vorx::println<"handler null: {}, kept: {}">(handler.stack() == nullptr, now.ss_sp == mine);
    });
    (void)h.join();
    return 0;
  }
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const char* mode = argv[1];
  if (argc > 2) {
    // Handlers the program installed before the runtime started.
    struct sigaction a {};
    a.sa_handler = own_handler;
    a.sa_flags = SA_ONSTACK;
    if (!strcmp(argv[2], "segv") || !strcmp(argv[2], "both")) sigaction(SIGSEGV, &a, nullptr);
    if (!strcmp(argv[2], "bus") || !strcmp(argv[2], "both")) sigaction(SIGBUS, &a, nullptr);
  }
  return vorx::rt::start(argc, argv, [&] { return run(mode); });
}
