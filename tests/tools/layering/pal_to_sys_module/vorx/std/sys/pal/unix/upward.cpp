#include "vorx/std/sys/sync/sync.hpp"
