// Panics in spawned threads: the report names the thread from its handle,
// the process lives on, and a scope re-raises what nobody joined. One
// scenario per run (the first argument); observations on standard output.
#include <pthread.h>
#include <stdio.h>
#include <unistd.h>
#include <string>

#include "vorx/vorx.hpp"

namespace {

namespace thread = vorx::thread;
using vorx::Str;

void say(Str text) { printf("%.*s\n", static_cast<int>(text.size()), text.data()); }

[[noreturn]] void boom() { vorx::panic::raise<"boom {}">(7); }

int run(const std::string& mode) {
  if (mode == "named") {
    auto r = thread::Builder().name("worker").spawn([] { boom(); }).unwrap().join();
    say(r.is_err() ? vorx::panic::payload_as_str(r.error()) : Str("joined"));
  } else if (mode == "unnamed") {
    auto r = thread::spawn([] { boom(); }).join();
    say(r.is_err() ? "caught" : "joined");
  } else if (mode == "main") {
    auto r = vorx::panic::catch_unwind([] { boom(); });
    say(r.is_err() ? "caught" : "returned");
  } else if (mode == "scope") {
    auto r = vorx::panic::catch_unwind([] { thread::scope([](thread::Scope& s) { s.spawn([] { boom(); }); }); });
    say(r.is_err() ? vorx::panic::payload_as_str(r.error()) : Str("returned"));
  } else if (mode == "scope-joined") {
    thread::scope([](thread::Scope& s) {
      auto h = s.spawn([] { boom(); });
      say(h.join().is_err() ? "joined the panic" : "joined");
    });
    say("scope returned");
  } else if (mode == "long-name") {
    // The OS name is the first 15 bytes; the handle keeps it all.
    thread::Builder().name("a-very-long-thread-name").spawn([] {
      char os[32] = {};
      pthread_getname_np(pthread_self(), os, sizeof os);
      say(os);
      say(*thread::current().name());
    }).unwrap().join().unwrap();
  } else {
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  setvbuf(stdout, nullptr, _IONBF, 0);
  if (argc < 2) return 2;
  // What the runtime start-up does.
  thread::main_thread::set(thread::current_id());
  return run(argv[1]);
}
