// Process-level behaviour of the fatal and allocation-failure paths: exit by
// SIGABRT and the exact bytes on standard error.
#include <signal.h>

#include <gtest/gtest.h>

#include "tests/support/run_program.hpp"

namespace {

using vorx::testing::ProgramOptions;
using vorx::testing::run_program;

struct AbortCase {
  int line;
  const char* mode;
  const char* err;
};

TEST(FatalPaths, AbortWithExactReport) {
  const AbortCase cases[] = {
      {__LINE__, "fatal", "fatal runtime error: the runtime is broken, aborting\n"},
      {__LINE__, "oom-default", "memory allocation of 1234 bytes failed\n"},
      // A custom hook replaces the report; the process still aborts.
      {__LINE__, "oom-hook", "custom hook: 4096/64\n"},
      {__LINE__, "oom-entry", "memory allocation of 99 bytes failed\n"},
      {__LINE__, "vec-alloc-fails", "memory allocation of 9223372036854775806 bytes failed\n"},
  };
  for (const AbortCase& c : cases) {
    SCOPED_TRACE(c.line);
    auto r = run_program("fatal_paths", {.args = {c.mode}});
    EXPECT_FALSE(r.exited);
    EXPECT_EQ(r.signal, SIGABRT);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
}

TEST(FatalPaths, FatalErrorWithStandardErrorClosedStillAborts) {
  auto r = run_program("fatal_paths", {.args = {"fatal"}, .close_fds = {2}});
  EXPECT_EQ(r.signal, SIGABRT);
  EXPECT_EQ(r.err, "");
}

TEST(FatalPaths, AbortLeavesBufferedOutputUnwritten) {
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the thread sanitizer flushes C streams when the process aborts";
#endif
  auto r = run_program("fatal_paths", {.args = {"abort-unflushed"}});
  EXPECT_EQ(r.signal, SIGABRT);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
}

TEST(FatalPaths, SecondDefaultReportSkipsTheBacktrace) {
  auto r = run_program("fatal_paths", {.args = {"oom-report-twice"}});
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err,
            "memory allocation of 10 bytes failed\n"
            "memory allocation of 20 bytes failed\n"
            "skipping backtrace printing to avoid potential recursion\n");
}

TEST(FatalPaths, AllocationFailureWithoutOsLayerIsANonUnwindingPanic) {
  auto r = run_program("fatal_paths", {.args = {"oom-no-os-layer"}});
  EXPECT_EQ(r.signal, SIGABRT);
  EXPECT_EQ(vorx::testing::mask_thread_ids(r.err).rfind("\nthread 'main' (TID) panicked at vorx/", 0), 0u)
      << r.err;
  EXPECT_TRUE(r.err.ends_with(":\nmemory allocation of 77 bytes failed\n"
                              "note: run with `VORX_BACKTRACE=1` environment variable to display a backtrace\n"
                              "thread caused non-unwinding panic. aborting.\n"))
      << r.err;
}

TEST(FatalPaths, CapacityOverflowPanics) {
  auto r = run_program("fatal_paths", {.args = {"vec-too-large"}});
  EXPECT_EQ(r.signal, SIGABRT);
  EXPECT_NE(r.err.find(":\ncapacity overflow\n"), std::string::npos) << r.err;
}

TEST(FatalPaths, UnwrapOfNoneReportsTheCallersLocation) {
  auto r = run_program("fatal_paths", {.args = {"unwrap-none"}});
  EXPECT_EQ(r.signal, SIGABRT);
  EXPECT_EQ(vorx::testing::mask_thread_ids(r.err).rfind(
                "\nthread 'main' (TID) panicked at tests/programs/fatal_paths.cpp:", 0),
            0u)
      << r.err;
  EXPECT_TRUE(r.err.ends_with(":\ncalled `Option::unwrap()` on a `None` value\n"
                              "note: run with `VORX_BACKTRACE=1` environment variable to display a backtrace\n"
                              "fatal runtime error: failed to initiate panic, error 5, aborting\n"))
      << r.err;
}

TEST(PanicCounts, AlwaysAbortBitIsStickyAndMaskedFromTheCount) {
  auto r = run_program("fatal_paths", {.args = {"counts-always-abort"}});
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.out,
            "none\n"
            "always-abort\n"
            "panicking=1 count=1\n"
            "panicking=0 bit=1\n");
}

}  // namespace
