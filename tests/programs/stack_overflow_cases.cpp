// Faults seen from outside: overflows of the main thread and of spawned
// threads are reported, every other fault keeps its default death, and a
// program's own fault handlers stay in charge.
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/resource.h>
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

// Takes every descriptor the process may still open, under a limit
// lowered first so that there are few.
void use_up_descriptors() {
  struct rlimit l;
  getrlimit(RLIMIT_NOFILE, &l);
  l.rlim_cur = 64;
  setrlimit(RLIMIT_NOFILE, &l);
  while (::open("/dev/null", O_RDONLY | O_CLOEXEC) >= 0) {
  }
}

// Covers /proc with an empty file system in a mount namespace of the
// process's own (a new user namespace when it lacks the privilege), as in a
// chroot without /proc. False when the system allows neither.
bool hide_proc() {
  if (unshare(CLONE_NEWNS) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  // Private first: the empty /proc must not show outside.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  if (mount("none", "/proc", "tmpfs", 0, nullptr) != 0) return false;
  return ::access("/proc/self/maps", F_OK) != 0;
}

// A fault signal sent rather than caused by an instruction; the process
// must die of it. `how` names the way of sending.
int send_fault_signal(const char* how) {
  if (!strcmp(how, "raise-segv")) raise(SIGSEGV);
  else if (!strcmp(how, "raise-bus")) raise(SIGBUS);
  else if (!strcmp(how, "kill-bus")) kill(getpid(), SIGBUS);
  else if (!strcmp(how, "sigqueue-segv")) sigqueue(getpid(), SIGSEGV, sigval{.sival_int = 7});
  else if (!strcmp(how, "thread-segv")) {
    // To a spawned thread, which has a guard range of its own.
    auto h = vorx::thread::spawn([] { pthread_kill(pthread_self(), SIGSEGV); });
    (void)h.join();
  } else {
    return 2;
  }
  vorx::println<"survived {}">(how);
  return 0;
}

int run(int argc, char** argv) {
  const char* mode = argv[1];
  if (!strcmp(mode, "main")) return static_cast<int>(recurse(0));
  if (!strcmp(mode, "main-no-descriptors")) {
    use_up_descriptors();
    return static_cast<int>(recurse(0));
  }
  if (!strcmp(mode, "main-no-proc")) return static_cast<int>(recurse(0));
  if (!strcmp(mode, "sent") && argc > 2) return send_fault_signal(argv[2]);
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
  // Before start-up, which must not need /proc either.
  if (!strcmp(mode, "main-no-proc") && !hide_proc()) {
    if (::write(1, "no namespace\n", 13) < 0) {}
    return 77;
  }
  if (!strcmp(mode, "own-handlers") && argc > 2) {
    // Handlers the program installed before the runtime started.
    struct sigaction a {};
    a.sa_handler = own_handler;
    a.sa_flags = SA_ONSTACK;
    if (!strcmp(argv[2], "segv") || !strcmp(argv[2], "both")) sigaction(SIGSEGV, &a, nullptr);
    if (!strcmp(argv[2], "bus") || !strcmp(argv[2], "both")) sigaction(SIGBUS, &a, nullptr);
  }
  return vorx::rt::start(argc, argv, [&] { return run(argc, argv); });
}
