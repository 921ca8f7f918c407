// A program built against an installed prefix: the umbrella header compiles
// (in GNU mode too) and the library links and runs.
#include <unistd.h>

#include "vorx/vorx.hpp"

int main() {
  vorx::Vec<int> v;
  for (int i = 0; i < 100; ++i) v.push(i);
  vorx::String s = vorx::String::from("installed consumer");
  s.push_str(" ok\n");
  if (v.size() != 100 || v[99] != 99) return 1;
  return write(1, s.data(), s.size()) == static_cast<ssize_t>(s.size()) ? 0 : 1;
}
