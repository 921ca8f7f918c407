#include "vorx/std/thread/spawn/scope_data.hpp"

#include "vorx/core/panicking/panicking.hpp"

namespace vorx::thread::scoped {

void ScopeData::decrement_num_running_threads(bool panicked) {
  if (panicked) a_thread_panicked.store(true, core::sync::MemoryOrder::relaxed);
  // Once the count is zero the owner may return and free this record: take
  // the handle to wake before giving the count up.
  const Thread main = main_thread;
  if (num_running_threads.fetch_sub(1, core::sync::MemoryOrder::release) == 1) main.unpark();
}

void ScopeData::overflow() {
  decrement_num_running_threads(false);
  core::panicking::panic("too many running threads in thread scope", core::panicking::Location::caller());
}

}  // namespace vorx::thread::scoped
