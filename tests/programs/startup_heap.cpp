// Whether start-up through the runtime allocated anything. Built like a
// program of the language (no C++ runtime, whose own start-up allocates), so
// the C heap exists at the entry only if start-up allocated from it.
#include <malloc.h>

#include "vorx/std/io/print.hpp"
#include "vorx/std/rt/start.hpp"

int main(int argc, char** argv) {
  return vorx::rt::start(argc, argv, [] {
    const bool untouched = mallinfo2().arena == 0;  // before printing allocates
    vorx::println<"heap {}">(untouched ? "untouched" : "used");
  });
}
