// How many threads the program can usefully run at once.
//
//   usize workers = vorx::thread::available_parallelism().unwrap_or(1);
//
// The CPUs the process may run on (its affinity mask), lowered by a CPU
// quota of its control group (cgroup v1 or v2), with the count of online
// processors when the mask cannot be read. Computed afresh on each call: the
// answer changes when the affinity or the quota does.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/io/error.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::thread {

// The estimate, never 0; an error only when even the online-processor count
// is unknown.
VORX_API core::io::Result<usize> available_parallelism();

namespace functions {
// available_parallelism with the /proc and /sys/fs/cgroup trees rooted
// elsewhere (for tests).
VORX_API core::io::Result<usize> available_parallelism_in(Str proc_root, Str cgroup_root);
}  // namespace functions

}  // namespace vorx::thread
