/*
 * Asks the kernel, through sched_getaffinity and sysconf, how many processors there are, and hands
 * a failed call back as the error.
 */
#include "vorx/std/sys/thread/cpus.hpp"

#include <sched.h>
#include <unistd.h>

#include "vorx/std/sys/pal/unix/cvt.hpp"

namespace vorx::sys::thread {

namespace {
// The affinity mask asked for: 1024 CPUs.
constexpr usize CPU_SET_BYTES = 128;
}  // namespace

core::io::Result<usize> affinity_cpu_count() noexcept {
  cpu_set_t set;
  static_assert(sizeof set == CPU_SET_BYTES);
  CPU_ZERO_S(CPU_SET_BYTES, &set);
  VORX_TRY(pal::unix::cvt("sched_getaffinity", [&] { return ::sched_getaffinity(0, CPU_SET_BYTES, &set); }));
  // Counts the bits set over the whole 128 bytes: a mask allowing CPUs 0, 2 and 3 gives 3.
  return core::Ok(static_cast<usize>(CPU_COUNT_S(CPU_SET_BYTES, &set)));
}

core::io::Result<usize> online_cpu_count() noexcept {
  const long online = VORX_TRY(pal::unix::cvt("sysconf", [] { return ::sysconf(_SC_NPROCESSORS_ONLN); }));
  return core::Ok(static_cast<usize>(online));
}

}  // namespace vorx::sys::thread
