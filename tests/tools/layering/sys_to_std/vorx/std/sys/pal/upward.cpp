#include "vorx/std/sys/sync/sync.hpp"
#include "vorx/std/rt/fatal.hpp"
