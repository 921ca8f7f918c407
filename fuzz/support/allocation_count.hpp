// Counts heap allocations of the running process, so a target can check
// that an operation allocates nothing. Under a sanitizer the count comes
// from the sanitizer's allocation hooks; otherwise the C allocator's entry
// points are interposed.
#pragma once

#include <stddef.h>

namespace vorx::fuzz {

// Allocations since the process started.
size_t allocations() noexcept;

}  // namespace vorx::fuzz
