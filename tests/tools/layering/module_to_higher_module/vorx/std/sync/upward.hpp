#include "vorx/std/sys/sync/sync.hpp"
#include "vorx/std/io/stdio.hpp"
