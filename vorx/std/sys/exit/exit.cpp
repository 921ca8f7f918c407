/*
 * Lets one thread through a compare-and-swap on a process-wide word to the C library's exit, and
 * holds back the others.
 */
#include "vorx/std/sys/exit/exit.hpp"

#include <errno.h>
#include <stdlib.h>
#include <unistd.h>

#include "vorx/core/panicking/panicking.hpp"
#include "vorx/std/sys/pal/unix/cvt.hpp"

namespace vorx::sys::exit {

using core::sync::Atomic;
using core::sync::MemoryOrder;

constinit Atomic<usize> EXIT_CLAIM{0};

void unique_thread_exit() {
  const usize me = reinterpret_cast<usize>(__errno_location());
  usize seen = 0;
  if (EXIT_CLAIM.compare_exchange_strong(seen, me, MemoryOrder::acquire, MemoryOrder::relaxed))
    return;
  // The failed exchange left the current claim in seen; a match means this thread came back, for
  // example from an atexit handler.
  if (seen == me) core::panicking::panic_nounwind("std::process::exit called re-entrantly");
  // The claiming thread's exit ends the process.
  for (;;) (void)sys::pal::unix::cvt("pause", [] { return ::pause(); });
}

void exit(i32 code) {
  unique_thread_exit();
  ::exit(code);
}

}  // namespace vorx::sys::exit
