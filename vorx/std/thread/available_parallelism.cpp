#include "vorx/std/thread/available_parallelism.hpp"

#include "vorx/core/io/messages.hpp"
#include "vorx/std/sys/thread/cgroups.hpp"
#include "vorx/std/sys/thread/cpus.hpp"

namespace vorx::thread {

namespace functions {

core::io::Result<usize> available_parallelism_in(Str proc_root, Str cgroup_root) {
  usize quota = sys::thread::cgroups::quota(proc_root, cgroup_root);
  if (quota == 0) quota = 1;

  core::io::Result<usize> affinity = sys::thread::affinity_cpu_count();
  if (affinity.is_ok() && affinity.value() != 0) {
    const usize count = affinity.value();
    return core::Ok(count < quota ? count : quota);
  }

  core::io::Result<usize> online = sys::thread::online_cpu_count();
  if (online.is_err()) return std::move(online).err();
  if (online.value() == 0) return core::Err(core::io::Error(core::io::messages::PARALLELISM_UNKNOWN));
  const usize cpus = online.value();
  return core::Ok(cpus < quota ? cpus : quota);
}

}  // namespace functions

core::io::Result<usize> available_parallelism() {
  return functions::available_parallelism_in("/proc", "/sys/fs/cgroup");
}

}  // namespace vorx::thread
