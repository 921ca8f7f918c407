#include "vorx/std/rt/cleanup.hpp"
#include "vorx/std/thread/park.hpp"
