// Forced unwinds (pthread_exit, and cancellation at a cancellation point)
// through the library's catch frames: catch_unwind, a spawned thread's
// start and rt::start's entry. One scenario per run (the first argument);
// observations on standard output.
#include <pthread.h>
#include <stdio.h>
#include <unistd.h>

#include <string>

#include "vorx/vorx.hpp"

namespace {

namespace thread = vorx::thread;
using vorx::Str;

void say(Str text) { printf("%.*s\n", static_cast<int>(text.size()), text.data()); }

// Says when its frame is released, by a return or by unwinding.
struct Frame {
  const char* name;
  ~Frame() { printf("released %s\n", name); }
};

// pthread_exit, straight or through a C++ catch-all that rethrows.
[[noreturn]] void exit_thread(bool through_cxx_catch) {
  if (!through_cxx_catch) pthread_exit(nullptr);
  try {
    pthread_exit(nullptr);
  } catch (...) {
    say("c++ catch-all rethrows");
    throw;
  }
}

void report_join(thread::JoinHandle<void> handle) {
  auto r = std::move(handle).join();
  if (r.is_ok()) {
    say("join: Ok");
  } else {
    printf("join: Err: ");
    say(vorx::panic::payload_as_str(r.error()));
  }
}

// A spawned thread ends by pthread_exit under catch_unwind.
void exit_in_thread(bool through_cxx_catch) {
  auto handle = thread::spawn([through_cxx_catch] {
    Frame outer{"thread callable"};
    auto r = vorx::panic::catch_unwind([&] {
      Frame inner{"catch_unwind body"};
      exit_thread(through_cxx_catch);
    });
    say(r.is_err() ? "catch_unwind caught it" : "catch_unwind returned");
  });
  report_join(std::move(handle));
}

// A spawned thread blocked in read(), under catch_unwind, is cancelled.
void cancel_in_thread() {
  int ready[2];
  int block[2];
  if (pipe(ready) != 0 || pipe(block) != 0) return;
  auto handle = thread::spawn([&] {
    auto r = vorx::panic::catch_unwind([&] {
      Frame inner{"blocked frame"};
      char c = 'r';
      if (write(ready[1], &c, 1) != 1) return;
      (void)read(block[0], &c, 1);  // nothing comes: the cancellation ends it
    });
    say(r.is_err() ? "catch_unwind caught it" : "catch_unwind returned");
  });
  char c;
  if (read(ready[0], &c, 1) != 1) return;
  pthread_cancel(handle.as_pthread_t());
  report_join(std::move(handle));
}

// A scoped thread ends by pthread_exit: joined, it gives the error of a
// thread that did not return; left unjoined, it fails its scope as a panic
// would.
void exit_in_scoped_thread(bool joined) {
  auto r = vorx::panic::catch_unwind([&] {
    thread::scope([&](thread::Scope& s) {
      auto handle = s.spawn([] { pthread_exit(nullptr); });
      if (!joined) return;
      auto result = std::move(handle).join();
      printf("join: %s\n", result.is_ok() ? "Ok" : "Err");
    });
  });
  if (r.is_ok()) {
    say("scope returned");
  } else {
    printf("scope panicked: ");
    say(vorx::panic::payload_as_str(r.error()));
  }
}

// The main thread ends by pthread_exit in rt::start's entry while another
// thread still has work: that thread waits for the main one to be gone,
// prints, and leaves a line without its end in the buffer of standard
// output, which the process's exit writes out.
void exit_in_main(bool through_cxx_catch) {
  const pthread_t main_thread = pthread_self();
  Frame entry{"entry frame"};
  (void)thread::spawn([main_thread] {
    (void)pthread_join(main_thread, nullptr);
    vorx::println<"worker: the main thread is gone">();
    vorx::print<"unterminated">();
  });
  exit_thread(through_cxx_catch);
}

}  // namespace

int main(int argc, char** argv) {
  setvbuf(stdout, nullptr, _IONBF, 0);
  if (argc < 2) return 2;
  const std::string mode = argv[1];
  return vorx::rt::start(argc, argv, [&]() -> int {
    if (mode == "exit-in-thread") {
      exit_in_thread(false);
    } else if (mode == "exit-in-thread-rethrown") {
      exit_in_thread(true);
    } else if (mode == "cancel-in-thread") {
      cancel_in_thread();
    } else if (mode == "exit-in-scoped-thread") {
      exit_in_scoped_thread(false);
    } else if (mode == "exit-in-scoped-thread-joined") {
      exit_in_scoped_thread(true);
    } else if (mode == "exit-in-main") {
      exit_in_main(false);
    } else if (mode == "exit-in-main-rethrown") {
      exit_in_main(true);
    } else {
      return 2;
    }
    say("entry returns");
    return 0;
  });
}
