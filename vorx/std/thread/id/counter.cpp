/*
 * Constant-initialized, so ids can be drawn even during static initialization.
 */
#include "vorx/std/thread/id/counter.hpp"

namespace vorx::thread::id {

constinit core::sync::Atomic<u64> COUNTER{0};

}  // namespace vorx::thread::id
