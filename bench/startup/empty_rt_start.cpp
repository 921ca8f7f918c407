// An empty program started through the runtime: descriptor checks, SIGPIPE
// policy, stack overflow guard, entry, clean-up and exit claim.
#include "vorx/std/rt/start.hpp"

int main(int argc, char** argv) {
  return vorx::rt::start(argc, argv, [] {});
}
