// The id counter: the last ThreadId value handed out, 0 before the first.
// Private to the library (tests reach it through the static archive).
#pragma once

#include "vorx/core/base/types.hpp"
#include "vorx/core/sync/atomic.hpp"

namespace vorx::thread::id {

extern core::sync::Atomic<u64> COUNTER;

}  // namespace vorx::thread::id
