// A program with no C++ runtime of its own (built without exceptions), as
// programs of the language are: nothing in it loads the platform unwinder at
// start-up. A panic caught here must bring the unwinder in by itself.
#include <stdio.h>
#include <string.h>

#include "vorx/std/panic/catch_unwind.hpp"
#include "vorx/std/panic/raise.hpp"

namespace {

bool unwinder_loaded() {
  FILE* maps = fopen("/proc/self/maps", "r");
  if (maps == nullptr) return false;
  char line[512];
  bool found = false;
  while (fgets(line, sizeof line, maps) != nullptr) found |= strstr(line, "libgcc_s.so") != nullptr;
  fclose(maps);
  return found;
}

}  // namespace

int main() {
  printf("unwinder loaded at start: %s\n", unwinder_loaded() ? "yes" : "no");
  auto r = vorx::panic::catch_unwind([] { vorx::panic::raise<"boom {}">(7); });
  vorx::Str why = vorx::panic::payload_as_str(r.error());
  printf("caught: %.*s\n", static_cast<int>(why.size()), why.data());
  printf("unwinder loaded after the panic: %s\n", unwinder_loaded() ? "yes" : "no");
  return 0;
}
