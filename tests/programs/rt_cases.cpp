// Runtime start-up and shutdown seen from outside: each mode starts through
// rt::start in one way and reports what the entry found.
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "vorx/vorx.hpp"
#include "vorx/std/sys/pal/unix/syscall_fault.hpp"

namespace {

using vorx::rt::SigpipePolicy;

const char* disposition(int sig) {
  struct sigaction a;
  sigaction(sig, nullptr, &a);
  if (a.sa_handler == SIG_IGN) return "ignored";
  if (a.sa_handler == SIG_DFL) return "default";
  return "handled";
}

// "null" for an open descriptor on /dev/null, "closed", or "other".
const char* what_is(int fd) {
  struct stat s, null;
  if (::fstat(fd, &s) != 0) return "closed";
  if (::stat("/dev/null", &null) != 0) return "?";
  return s.st_rdev == null.st_rdev && S_ISCHR(s.st_mode) ? "null" : "other";
}

void at_exit_once() { vorx::eprintln<"exit ran">(); }
void at_exit_reenter() { vorx::process::exit(9); }

void* exit_seven(void*) { vorx::process::exit(7); }

int run(const char* mode) {
  if (!strcmp(mode, "sigpipe")) {
    vorx::println<"{} {}">(disposition(SIGPIPE), vorx::rt::BROKEN_PIPE_POLICY_SET.load());
    return 0;
  }
  if (!strcmp(mode, "descriptors")) {
    // Opened on /dev/null by start-up; 2 a dup of 0 when both were closed.
    // The report goes to both; whichever was closed swallows its copy.
    vorx::eprintln<"0:{} 1:{} 2:{}">(what_is(0), what_is(1), what_is(2));
    vorx::println<"0:{} 1:{} 2:{}">(what_is(0), what_is(1), what_is(2));
    const bool all_null = !strcmp(what_is(0), "null") && !strcmp(what_is(1), "null") && !strcmp(what_is(2), "null");
    return all_null ? 3 : 0;
  }
  if (!strcmp(mode, "descriptors-to-file")) {
    // With 0 and 1 closed: both re-opened, so a new file does not take
    // their numbers.
    int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    char line[64];
    const int n = snprintf(line, sizeof line, "file above 2: %d 0:%s 1:%s\n", fd > 2, what_is(0), what_is(1));
    return ::write(2, line, static_cast<size_t>(n)) == n ? 0 : 1;
  }
  if (!strcmp(mode, "return-minus-one")) return -1;
  if (!strcmp(mode, "panic")) vorx::panic::raise<"entry failed with {}">(42);
  if (!strcmp(mode, "two-exits")) {
    ::atexit(at_exit_once);
    pthread_t t;
    pthread_create(&t, nullptr, exit_seven, nullptr);
    vorx::process::exit(7);
  }
  if (!strcmp(mode, "reentrant-exit")) {
    ::atexit(at_exit_reenter);
    vorx::process::exit(8);
  }
  return 2;
}

}  // namespace

// An entry passed by its name rather than as a lambda.
vorx::process::ExitCode function_entry() { return vorx::process::ExitCode::from(4); }

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  if (!strcmp(argv[1], "function")) return vorx::rt::start(argc, argv, function_entry);
  const char* mode = argv[1];
  if (!strcmp(mode, "policy")) {
    const int byte = atoi(argv[2]);
    if (argc > 3 && !strcmp(argv[3], "preset-ignore")) ::signal(SIGPIPE, SIG_IGN);
    if (argc > 3 && !strcmp(argv[3], "signal-fails")) vorx::sys::pal::unix::fault::install("signal", EINVAL);
    return vorx::rt::start(argc, argv, [] { return run("sigpipe"); }, static_cast<SigpipePolicy>(byte));
  }
  if (!strcmp(mode, "exit-code")) {
    return vorx::rt::start(argc, argv, [] { return vorx::process::ExitCode::from(3); });
  }
  if (!strcmp(mode, "void")) {
    return vorx::rt::start(argc, argv, [] { vorx::println<"void entry">(); });
  }
  if (!strcmp(mode, "result-ok")) {
    return vorx::rt::start(argc, argv, []() -> vorx::io::Result<void> { return vorx::Ok(); });
  }
  if (!strcmp(mode, "result-err")) {
    return vorx::rt::start(argc, argv, []() -> vorx::io::Result<void> {
      return vorx::Err(vorx::io::Error(vorx::io::ErrorKind::NotFound));
    });
  }
  if (argc > 3 && !strcmp(argv[2], "poll-fails"))
    vorx::sys::pal::unix::fault::install("poll", atoi(argv[3]));
  return vorx::rt::start(argc, argv, [&] { return run(mode); });
}
