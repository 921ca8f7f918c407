#include "vorx/core/base/types.hpp"
#include "vorx/std/sync/sync.hpp"
