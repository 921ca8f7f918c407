#include "vorx/core/base/types.hpp"
#include <vorx/std/thread/thread.hpp>
