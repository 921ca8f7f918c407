#include "vorx/std/sys/pal/unix/cvt.hpp"
#include "vorx/std/rt/fatal.hpp"
