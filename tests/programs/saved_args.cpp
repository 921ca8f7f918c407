// The saved arguments as the library holds them, with and without the
// runtime start-up. Start-up may be handed a vector other than the one the
// loader saw (here: without the program's name), and that one then counts.
#include <string.h>

#include "vorx/vorx.hpp"
#include "vorx/std/sys/args/args.hpp"

namespace {

char** g_main_argv;

int report() {
  const auto saved = vorx::sys::args::saved();
  const auto* vector = reinterpret_cast<const void* const*>(saved.argv);
  vorx::print<"{} of main's vector +{}:">(saved.argc, vector - reinterpret_cast<const void* const*>(g_main_argv));
  for (vorx::isize i = 0; i < saved.argc; ++i)
    vorx::print<" [{}]">(reinterpret_cast<const char*>(saved.argv[i]));
  vorx::println<"{}">(saved.argv[saved.argc] == nullptr ? "" : " unterminated");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  g_main_argv = argv;
  if (argc < 2) return 2;
  if (!strcmp(argv[1], "no-start")) return report();
  if (!strcmp(argv[1], "start")) return vorx::rt::start(argc, argv, [] { return report(); });
  if (!strcmp(argv[1], "start-shifted")) return vorx::rt::start(argc - 1, argv + 1, [] { return report(); });
  return 2;
}
