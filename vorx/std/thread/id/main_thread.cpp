/*
 * Constant-initialized, so no later dynamic initializer can reset a recorded id.
 */
#include "vorx/std/thread/id/main_thread.hpp"

namespace vorx::thread {

constinit core::sync::Atomic<u64> MAIN_THREAD_ID{0};

}  // namespace vorx::thread
