#include "vorx/std/sys/pal/unix/fatal.hpp"
#include "vorx/std/panicking/panic_count.hpp"
