// The futex operation codes that the public futex header spells as numbers
// must be the kernel's own.
#include <linux/futex.h>

#include "vorx/std/sys/sync/futex/futex.hpp"

namespace vorx::sys::sync::futex {
static_assert(detail::WAIT_BITSET_PRIVATE == (FUTEX_WAIT_BITSET | FUTEX_PRIVATE_FLAG));
static_assert(detail::WAKE_PRIVATE == (FUTEX_WAKE | FUTEX_PRIVATE_FLAG));
static_assert(detail::BITSET_MATCH_ANY == FUTEX_BITSET_MATCH_ANY);
}  // namespace vorx::sys::sync::futex
