// An empty program that links against libvorx.so and calls into it once, so
// the loader cannot drop the dependency.
#include "vorx/alloc/alloc/global.hpp"

int main() {
  __vorxc::__vorx_no_alloc_shim_is_unstable_v2();
  return 0;
}
