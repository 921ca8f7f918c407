#include "vorx/std/thread/id/counter.hpp"

namespace vorx::thread::id {

constinit std::atomic<u64> COUNTER{0};

}  // namespace vorx::thread::id
