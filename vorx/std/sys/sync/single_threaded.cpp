// Compiled against the C library's own declaration of the flag, so a
// declaration in single_threaded.hpp that disagreed with it would not build.
#include "vorx/std/sys/sync/single_threaded.hpp"

#include <sys/single_threaded.h>

#include <type_traits>

static_assert(std::is_same_v<decltype(__libc_single_threaded), char>);
