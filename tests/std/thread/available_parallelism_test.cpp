// Available parallelism: the control-group quota search over fake /proc and
// /sys/fs/cgroup trees, and how the quota meets the affinity mask.
#include <gtest/gtest.h>

#include <errno.h>
#include <sched.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "vorx/std/sys/pal/unix/syscall_fault.hpp"
#include "vorx/std/sys/thread/cgroups.hpp"
#include "vorx/std/thread/available_parallelism.hpp"

namespace {
using namespace vorx;
namespace fs = std::filesystem;
using sys::pal::unix::fault::ScopedFault;
using sys::thread::cgroups::UNLIMITED;

// A temporary tree with "proc" and "cgroup" directories; every path in a
// case is relative to the tree, and "@" in file contents stands for the
// tree's own path (mount points in mountinfo are absolute).
class FakeTree : public ::testing::Test {
 protected:
  // mkdtemp writes the final name over the X's, so the pattern must be a writable array. Both
  // directories exist from the start, so a test that writes no files searches an empty tree.
  void SetUp() override {
    char pattern[] = "/tmp/vorx-cgroups-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    fs::create_directories(root_ + "/proc/self");
    fs::create_directories(root_ + "/cgroup");
  }
  void TearDown() override { fs::remove_all(root_); }

  // Creates missing parent directories and replaces a file that is already there, so a test can
  // change a limit by writing the same path again.
  void write(const std::string& rel, std::string contents) {
    // Each search starts from the front again, so the loop ends only because root_ holds no "@"
    // itself.
    for (usize at; (at = contents.find('@')) != std::string::npos;) contents.replace(at, 1, root_);
    const fs::path p = root_ + "/" + rel;
    fs::create_directories(p.parent_path());
    // The temporary stream is closed at the end of the statement, so the contents are in the file
    // before the code under test opens it.
    std::ofstream(p) << contents;
  }
  void mkdir(const std::string& rel) { fs::create_directories(root_ + "/" + rel); }

  // Both roots are passed in, which keeps the search away from the machine's real control groups.
  usize quota() {
    const std::string proc = root_ + "/proc";
    const std::string cgroup = root_ + "/cgroup";
    return sys::thread::cgroups::quota(Str(proc), Str(cgroup));
  }
  // Only the control-group side is faked: the affinity mask and the online count still come from
  // the running system, unless a fault is installed.
  core::io::Result<usize> parallelism() {
    const std::string proc = root_ + "/proc";
    const std::string cgroup = root_ + "/cgroup";
    return thread::functions::available_parallelism_in(Str(proc), Str(cgroup));
  }

  // Absolute and without a trailing slash; the helpers add the separator.
  std::string root_;
};

// Pid 0 asks for the calling thread's mask. The expected count is worked out at run time because
// it differs between machines.
usize affinity_count() {
  cpu_set_t set;
  CPU_ZERO(&set);
  sched_getaffinity(0, sizeof set, &set);
  return static_cast<usize>(CPU_COUNT(&set));
}

struct File {
  const char* path;
  const char* contents;  // null: a directory
};
struct Case {
  int line;
  const char* what;
  std::vector<File> files;
  // Whole CPUs, rounded down, so 0 is a possible result here; raising it to 1 is left to the
  // parallelism call. UNLIMITED means that no usable limit was found.
  usize quota;
};

// The rows fix these rules. A v2 group counts only if it has cgroup.controllers, and its ancestors
// up to the root are read too, the smallest limit winning. A v1 line naming cpu beats the v2 line
// in either order. A v1 group is looked for under cgroup/cpu and cgroup/cpu,cpuacct, and through
// the mount table. Limits of "max" or -1, a period of 0 and unreadable numbers count as no limit.
TEST_F(FakeTree, QuotaSearch) {
  // A limit is quota divided by period: 150000 / 100000 gives 1 and 50000 / 100000 gives 0. In "v2
  // parent wins" the levels allow 4, 2 and 8, so the result is 2. In the mount table row, mount 30
  // lacks the cpu option and mount 31 shows /other, which does not contain /docker/abc. Mount 32
  // shows /docker at mnt/cpu, so the group's files are in mnt/cpu/abc, and 600000 / 100000 gives
  // 6.
  const Case cases[] = {
      {__LINE__, "no cgroup file", {}, UNLIMITED},
      {__LINE__, "v2 limit max", {{"proc/self/cgroup", "0::/app\n"}, {"cgroup/app/cgroup.controllers", "cpu\n"},
                                  {"cgroup/app/cpu.max", "max 100000\n"}}, UNLIMITED},
      {__LINE__, "v2 one and a half", {{"proc/self/cgroup", "0::/app\n"}, {"cgroup/app/cgroup.controllers", ""},
                                       {"cgroup/app/cpu.max", "150000 100000\n"}}, 1},
      {__LINE__, "v2 half gives 0", {{"proc/self/cgroup", "0::/app\n"}, {"cgroup/app/cgroup.controllers", ""},
                                     {"cgroup/app/cpu.max", "50000 100000\n"}}, 0},
      {__LINE__, "v2 parent wins", {{"proc/self/cgroup", "0::/app/job\n"},
                                    {"cgroup/app/job/cgroup.controllers", ""},
                                    {"cgroup/app/job/cpu.max", "400000 100000\n"},
                                    {"cgroup/app/cpu.max", "200000 100000\n"},
                                    {"cgroup/cpu.max", "+800000 100000\n"}}, 2},
      {__LINE__, "v2 root group reads the root", {{"proc/self/cgroup", "0::/\n"}, {"cgroup/cgroup.controllers", ""},
                                                  {"cgroup/cpu.max", "300000 100000\n"}}, 3},
      {__LINE__, "v2 period 0 and junk ignored", {{"proc/self/cgroup", "0::/a/b\n"},
                                                  {"cgroup/a/b/cgroup.controllers", ""},
                                                  {"cgroup/a/b/cpu.max", "100000 0\n"},
                                                  {"cgroup/a/cpu.max", "x 100000\n"}}, UNLIMITED},
      {__LINE__, "v2 without controllers file", {{"proc/self/cgroup", "0::/app\n"},
                                                 {"cgroup/app/cpu.max", "100000 100000\n"}}, UNLIMITED},
      {__LINE__, "v1 cpu wins over v2", {{"proc/self/cgroup", "0::/app\n4:cpu,cpuacct:/job\n"},
                                         {"cgroup/app/cgroup.controllers", ""},
                                         {"cgroup/app/cpu.max", "100000 100000\n"},
                                         {"cgroup/cpu/job/cpu.cfs_quota_us", "300000\n"},
                                         {"cgroup/cpu/job/cpu.cfs_period_us", "100000\n"}}, 3},
      {__LINE__, "v2 after v1 does not replace it", {{"proc/self/cgroup", "4:cpu:/job\n0::/app\n"},
                                                     {"cgroup/app/cgroup.controllers", ""},
                                                     {"cgroup/app/cpu.max", "100000 100000\n"},
                                                     {"cgroup/cpu/job/cpu.cfs_quota_us", " 500000 \n"},
                                                     {"cgroup/cpu/job/cpu.cfs_period_us", "100000"}}, 5},
      {__LINE__, "v1 under cpu,cpuacct, parent smaller", {{"proc/self/cgroup", "3:cpuacct,cpu:/a/b\n"},
                                                          {"cgroup/cpu,cpuacct/a/b/cpu.cfs_quota_us", "400000\n"},
                                                          {"cgroup/cpu,cpuacct/a/b/cpu.cfs_period_us", "100000\n"},
                                                          {"cgroup/cpu,cpuacct/a/cpu.cfs_quota_us", "200000\n"},
                                                          {"cgroup/cpu,cpuacct/a/cpu.cfs_period_us", "100000\n"}}, 2},
      {__LINE__, "v1 quota -1 is no limit", {{"proc/self/cgroup", "4:cpu:/job\n"},
                                             {"cgroup/cpu/job/cpu.cfs_quota_us", "-1\n"},
                                             {"cgroup/cpu/job/cpu.cfs_period_us", "100000\n"}}, UNLIMITED},
      {__LINE__, "other v1 controllers only", {{"proc/self/cgroup", "5:memory:/job\n6:cpuset:/job\n"},
                                               {"cgroup/cpu/job/cpu.cfs_quota_us", "100000\n"},
                                               {"cgroup/cpu/job/cpu.cfs_period_us", "100000\n"}}, UNLIMITED},
      {__LINE__, "accepted line without path discards", {{"proc/self/cgroup", "4:cpu:/job\n5:cpu\n"},
                                                         {"cgroup/cpu/job/cpu.cfs_quota_us", "100000\n"},
                                                         {"cgroup/cpu/job/cpu.cfs_period_us", "100000\n"}},
       UNLIMITED},
      {__LINE__, "empty path field is the root", {{"proc/self/cgroup", "no colon here\n0::\n"},
                                                  {"cgroup/cgroup.controllers", ""},
                                                  {"cgroup/cpu.max", "200000 100000\n"}}, 2},
      {__LINE__, "v1 from the mount table",
       {{"proc/self/cgroup", "4:cpu:/docker/abc\n"},
        {"proc/self/mountinfo",
         "22 1 0:20 / /sys rw - sysfs sysfs rw\n"
         "30 22 0:26 / @/elsewhere rw shared:9 - cgroup none rw,memory\n"
         "31 22 0:27 /other @/bind rw - cgroup none rw,cpu\n"
         "32 22 0:28 /docker @/mnt/cpu rw shared:10 - cgroup none rw,nosuid,cpu,cpuacct\n"},
        {"mnt/cpu/abc/cpu.cfs_quota_us", "600000\n"},
        {"mnt/cpu/abc/cpu.cfs_period_us", "100000\n"}},
       6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case at line " << c.line << ": " << c.what);
    // All rows share one tree, so files of the row before must go first: a leftover cpu.max or
    // quota file could lower the next result. "mnt" is included because the mount table row writes
    // there.
    fs::remove_all(root_ + "/proc/self");
    fs::remove_all(root_ + "/cgroup");
    fs::remove_all(root_ + "/mnt");
    mkdir("proc/self");
    mkdir("cgroup");
    for (const File& f : c.files) write(f.path, f.contents);
    EXPECT_EQ(quota(), c.quota);
  }
}

TEST_F(FakeTree, MountTableGivesTheMountAndTheGroupBelowIt) {
  // The first mount shows the whole hierarchy (root "/"), the second only the part below /kube.
  write("proc/self/mountinfo",
        "40 22 0:30 / /sys/fs/cgroup/cpu rw - cgroup cgroup rw,cpu\n"
        "41 22 0:31 /kube /kcpu rw - cgroup cgroup rw,cpuacct,cpu\n");
  const std::string proc = root_ + "/proc";
  // The group is passed without its leading slash, while the roots in the table have one.
  auto whole = sys::thread::cgroups::find_mountpoint(Str(proc), "job");
  ASSERT_TRUE(whole.is_some());
  EXPECT_EQ(std::string_view(whole->mount_point), "/sys/fs/cgroup/cpu");
  // With a mount root of "/" nothing is cut off the group.
  EXPECT_EQ(std::string_view(whole->group), "job");
  auto sub = sys::thread::cgroups::find_mountpoint(Str(proc), "kubepods/pod1");
  ASSERT_TRUE(sub.is_some());
  EXPECT_EQ(std::string_view(sub->mount_point), "/sys/fs/cgroup/cpu");  // the first line matches first
  // With the "/" mount gone, only groups below /kube can be found.
  write("proc/self/mountinfo", "41 22 0:31 /kube /kcpu rw - cgroup cgroup rw,cpuacct,cpu\n");
  auto below = sys::thread::cgroups::find_mountpoint(Str(proc), "kube/pod1");
  ASSERT_TRUE(below.is_some());
  EXPECT_EQ(std::string_view(below->mount_point), "/kcpu");
  // The mount already stands at /kube, so that part is removed from "kube/pod1"; keeping it would
  // lead to /kcpu/kube/pod1.
  EXPECT_EQ(std::string_view(below->group), "pod1");
  // A group outside the mount's root cannot be reached through it, so there is no match.
  EXPECT_TRUE(sys::thread::cgroups::find_mountpoint(Str(proc), "other/pod1").is_none());
  // A root field without its leading slash is not accepted, although the rest would match.
  write("proc/self/mountinfo", "41 22 0:31 kube /kcpu rw - cgroup cgroup rw,cpu\n");
  EXPECT_TRUE(sys::thread::cgroups::find_mountpoint(Str(proc), "kube/pod1").is_none());
  // A missing table gives no mount rather than an error.
  fs::remove(root_ + "/proc/self/mountinfo");
  EXPECT_TRUE(sys::thread::cgroups::find_mountpoint(Str(proc), "job").is_none());
}

TEST_F(FakeTree, TheQuotaLowersTheAffinityCountAndNeverGoesBelowOne) {
  // No control groups: the affinity count.
  EXPECT_EQ(parallelism().unwrap(), affinity_count());
  write("proc/self/cgroup", "0::/app\n");
  write("cgroup/app/cgroup.controllers", "");
  // 10000 / 100000 rounds down to 0, which must be raised to 1.
  write("cgroup/app/cpu.max", "10000 100000\n");
  EXPECT_EQ(parallelism().unwrap(), 1u);
  // Exactly one CPU: the result is 1 however many CPUs the mask holds.
  write("cgroup/app/cpu.max", "100000 100000\n");
  EXPECT_EQ(parallelism().unwrap(), 1u);
}

TEST_F(FakeTree, WithoutTheAffinityMaskTheOnlineCountIsUsed) {
  // The tree has no control groups, so only the source of the CPU count changes.
  ScopedFault f("sched_getaffinity", EINVAL);
  EXPECT_EQ(parallelism().unwrap(), static_cast<usize>(sysconf(_SC_NPROCESSORS_ONLN)));
  // The first fault is still in force, so both ways of counting now fail and the error has to
  // reach the caller.
  ScopedFault g("sysconf", EINVAL);
  auto r = parallelism();
  ASSERT_TRUE(r.is_err());
  EXPECT_EQ(r.error().raw_os_error(), Some(EINVAL));
}

TEST(AvailableParallelism, TheRealSystemGivesAPositiveCount) {
  const usize n = thread::available_parallelism().unwrap();
  EXPECT_GE(n, 1u);
  // The real quota is unknown to the test, so it can check only a range. The mask is the upper
  // bound because a quota can only lower the count.
  EXPECT_LE(n, affinity_count());
}

}  // namespace
