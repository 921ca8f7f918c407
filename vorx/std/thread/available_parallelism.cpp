/*
 * Estimates usable threads as the smaller of a CPU count and the control group's quota; the count
 * comes from the affinity mask, or from sysconf when the mask gives nothing.
 */
#include "vorx/std/thread/available_parallelism.hpp"

#include <sched.h>
#include <unistd.h>

#include "vorx/core/io/messages.hpp"
#include "vorx/std/sys/pal/unix/cvt.hpp"
#include "vorx/std/sys/thread/cgroups.hpp"

namespace vorx::thread {

namespace functions {

namespace {
// The affinity mask asked for: 1024 CPUs.
constexpr usize CPU_SET_BYTES = 128;
}  // namespace

core::io::Result<usize> available_parallelism_in(Str proc_root, Str cgroup_root) {
  usize quota = sys::thread::cgroups::quota(proc_root, cgroup_root);
  // Both minimums below use the quota, so a 0 here would become the answer.
  if (quota == 0) quota = 1;

  cpu_set_t set;
  static_assert(sizeof set == CPU_SET_BYTES);
  CPU_ZERO_S(CPU_SET_BYTES, &set);
  // Pid 0 means the calling thread. An error, such as EINVAL when the kernel's mask is wider than
  // 1024 bits, falls through to sysconf.
  if (sys::pal::unix::cvt("sched_getaffinity", [&] { return ::sched_getaffinity(0, CPU_SET_BYTES, &set); }).is_ok()) {
    const usize count = static_cast<usize>(CPU_COUNT_S(CPU_SET_BYTES, &set));
    if (count != 0) return core::Ok(count < quota ? count : quota);
  }

  core::io::Result<long> online = sys::pal::unix::cvt("sysconf", [] { return ::sysconf(_SC_NPROCESSORS_ONLN); });
  if (online.is_err()) return std::move(online).err();
  if (online.value() == 0) return core::Err(core::io::Error(core::io::messages::PARALLELISM_UNKNOWN));
  const usize cpus = static_cast<usize>(online.value());
  return core::Ok(cpus < quota ? cpus : quota);
}

}  // namespace functions

core::io::Result<usize> available_parallelism() {
  return functions::available_parallelism_in("/proc", "/sys/fs/cgroup");
}

}  // namespace vorx::thread
