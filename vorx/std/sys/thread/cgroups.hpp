// The CPU quota a Linux control group puts on the process, in whole CPUs.
//
// The group comes from <proc>/self/cgroup: a cgroup v2 line ("0::/path")
// or a v1 line whose controllers include "cpu" (which wins over v2). For v2
// the quota is the smallest limit/period of "cpu.max" in the group's
// directory and each ancestor up to the hierarchy's root; for v1 the smallest
// cpu.cfs_quota_us / cpu.cfs_period_us along the same walk, under the first
// "cpu" hierarchy found: <cgroup>/cpu, <cgroup>/cpu,cpuacct, or the mount
// table's. Any file that is missing or does not parse just adds no quota.
//
// Nothing is cached: every call reads the files again.
#pragma once

#include "vorx/alloc/string/string.hpp"
#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::sys::thread::cgroups {

// No quota known.
inline constexpr usize UNLIMITED = ~usize{0};

// The quota for the process, or UNLIMITED, with the file systems rooted at
// `proc_root` (normally "/proc") and `cgroup_root` (normally
// "/sys/fs/cgroup"), so that a test can hand in a tree of its own.
VORX_API usize quota(Str proc_root, Str cgroup_root);

// A v1 "cpu" hierarchy from <proc>/self/mountinfo for the v1 group path
// `group` (without its leading "/"): its mount point and the group's path
// below that mount.
struct Mount {
  alloc::String mount_point;
  alloc::String group;
};
VORX_API Option<Mount> find_mountpoint(Str proc_root, Str group);

}  // namespace vorx::sys::thread::cgroups
