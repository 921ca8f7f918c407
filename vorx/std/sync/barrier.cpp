#include "vorx/std/sync/barrier.hpp"

namespace vorx::sync::barrier {

BarrierWaitResult Barrier::wait() {
  auto state = lock_.lock();
  const usize generation = state->generation_id;
  state->count += 1;
  if (state->count < num_threads_) {
    // Wait for this round's leader. The generation only grows, so a changed
    // one means this round is over even if later rounds began meanwhile.
    cvar_.wait_while(state, [generation](State& s) { return s.generation_id == generation; });
    return BarrierWaitResult(false);
  }
  state->count = 0;
  state->generation_id += 1;
  cvar_.notify_all();
  return BarrierWaitResult(true);
}

}  // namespace vorx::sync::barrier
