// A C++ program that never calls rt::start: the library still records its
// initial thread as main when it loads, and writes its standard output out
// when it exits.
#include <string.h>

#include "vorx/vorx.hpp"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  vorx::print<"pending">();
  if (!strcmp(argv[1], "return")) return 4;
  if (!strcmp(argv[1], "exit")) vorx::process::exit(5);
  if (!strcmp(argv[1], "panic")) {
    auto r = vorx::panic::catch_unwind([] { vorx::panic::raise<"no start">(); });
    return r.is_err() ? 6 : 0;
  }
  return 2;
}
