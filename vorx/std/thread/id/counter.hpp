// The id counter: the last ThreadId value handed out, 0 before the first.
// Private to the library (tests reach it through the static archive).
#pragma once

#include <atomic>

#include "vorx/core/base/types.hpp"

namespace vorx::thread::id {

extern std::atomic<u64> COUNTER;

}  // namespace vorx::thread::id
