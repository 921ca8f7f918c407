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
  // VORX_BACKTRACE for the child; null leaves it unset.
  const char* backtrace = nullptr;
};

// A macro as well as a constant, because only a literal can be joined to the neighbouring literals
// in the case table.
#define VORX_HINT "note: run with `VORX_BACKTRACE=1` environment variable to display a backtrace\n"
constexpr const char* HINT = VORX_HINT;

// A null `backtrace` removes the variable instead of leaving it alone, since a value inherited
// from the environment of the test run would change the report.
ProgramOptions with_backtrace(const char* mode, const char* backtrace) {
  ProgramOptions options{.args = {mode}};
  if (backtrace == nullptr) options.unset = {"VORX_BACKTRACE"};
  else options.env = {std::string("VORX_BACKTRACE=") + backtrace};
  return options;
}

TEST(FatalPaths, AbortWithExactReport) {
  // The last size, 9223372036854775806, is one below the largest signed 64-bit value. It is still
  // a valid request, so it reaches the allocator and fails there, unlike the size in
  // `CapacityOverflowPanics`, which is rejected earlier.
  const AbortCase cases[] = {
      {__LINE__, "fatal", "fatal runtime error: the runtime is broken, aborting\n"},
      // The Off style (unset or "0") hints at the variable; the styles that
      // print a backtrace do not.
      {__LINE__, "oom-default", "memory allocation of 1234 bytes failed\n" VORX_HINT},
      {__LINE__, "oom-default", "memory allocation of 1234 bytes failed\n" VORX_HINT, "0"},
      {__LINE__, "oom-default", "memory allocation of 1234 bytes failed\n", "1"},
      {__LINE__, "oom-default", "memory allocation of 1234 bytes failed\n", "full"},
      // A custom hook replaces the report; the process still aborts.
      {__LINE__, "oom-hook", "custom hook: 4096/64\n"},
      {__LINE__, "oom-entry", "memory allocation of 99 bytes failed\n" VORX_HINT},
      {__LINE__, "vec-alloc-fails", "memory allocation of 9223372036854775806 bytes failed\n" VORX_HINT},
  };
  for (const AbortCase& c : cases) {
    SCOPED_TRACE(c.line);
    auto r = run_program("fatal_paths", with_backtrace(c.mode, c.backtrace));
    EXPECT_FALSE(r.exited);
    EXPECT_EQ(r.signal, SIGABRT);
    // Compared as a whole, so a missing hint or any extra line fails the case.
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
}

TEST(FatalPaths, FatalErrorWithStandardErrorClosedStillAborts) {
  // With descriptor 2 closed the message has nowhere to go. The signal shows that a failed write
  // does not keep the process from aborting.
  auto r = run_program("fatal_paths", {.args = {"fatal"}, .close_fds = {2}});
  EXPECT_EQ(r.signal, SIGABRT);
  EXPECT_EQ(r.err, "");
}

TEST(FatalPaths, AbortLeavesBufferedOutputUnwritten) {
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the thread sanitizer flushes C streams when the process aborts";
#endif
  // The program leaves text in a buffer and aborts. Abort runs no exit handlers, so empty output
  // means nothing flushed the text on the way.
  auto r = run_program("fatal_paths", {.args = {"abort-unflushed"}});
  EXPECT_EQ(r.signal, SIGABRT);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
}

TEST(FatalPaths, SecondDefaultReportSkipsTheBacktrace) {
  auto r = run_program("fatal_paths", with_backtrace("oom-report-twice", nullptr));
  EXPECT_TRUE(r.exited);
  // A normal exit, because this mode produces the reports without going on to abort. The second
  // report carries the skipping line where the first has the hint.
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, std::string("memory allocation of 10 bytes failed\n") + HINT +
                       "memory allocation of 20 bytes failed\n"
                       "skipping backtrace printing to avoid potential recursion\n");
}

TEST(FatalPaths, PanickingAllocationErrorHookDoesNotUnwindOutOfTheFailure) {
  auto r = run_program("fatal_paths", with_backtrace("oom-panicking-hook", nullptr));
  EXPECT_EQ(r.signal, SIGABRT);
  EXPECT_EQ(r.out, "");
  // Thread ids differ from run to run, so they are masked as TID before comparing. `rfind` with
  // position 0 can match only at the very start, which makes the next check a prefix test.
  const std::string err = vorx::testing::mask_thread_ids(r.err);
  // The hook's panic is reported as it starts, then stopped at the failure.
  EXPECT_EQ(err.rfind("\nthread 'main' (TID) panicked at tests/programs/fatal_paths.cpp:", 0), 0u)
      << err;
  // One search string spans the hook's message, the hint and the header of the next panic, so it
  // also proves that they follow each other directly.
  EXPECT_NE(err.find(std::string(":\nhook panics for 555\n") + HINT +
                     "\nthread 'main' (TID) panicked at "),
            std::string::npos)
      << err;
  EXPECT_TRUE(err.ends_with(":\npanic in a function that cannot unwind\n"
                            "thread caused non-unwinding panic. aborting.\n"))
      << err;
}

TEST(FatalPaths, AllocationFailureWithoutOsLayerIsANonUnwindingPanic) {
  auto r = run_program("fatal_paths", {.args = {"oom-no-os-layer"}});
  EXPECT_EQ(r.signal, SIGABRT);
  // The path starting with vorx/ places the panic in the library rather than in the test program.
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
  // The newlines on both sides pin the complete message, while the location before it is left
  // open.
  EXPECT_NE(r.err.find(":\ncapacity overflow\n"), std::string::npos) << r.err;
}

TEST(FatalPaths, UnwrapOfNoneReportsTheCallersLocation) {
  auto r = run_program("fatal_paths", {.args = {"unwrap-none"}});
  EXPECT_EQ(r.signal, SIGABRT);
  // The prefix names the test program's own source, so the panic is attributed to the code that
  // called `unwrap`. The line number is left out, which lets that program be edited freely.
  EXPECT_EQ(vorx::testing::mask_thread_ids(r.err).rfind(
                "\nthread 'main' (TID) panicked at tests/programs/fatal_paths.cpp:", 0),
            0u)
      << r.err;
  // The panic is reported in full first. Raising it then fails, so a fatal error follows the hint
  // and ends the process.
  EXPECT_TRUE(r.err.ends_with(":\ncalled `Option::unwrap()` on a `None` value\n"
                              "note: run with `VORX_BACKTRACE=1` environment variable to display a backtrace\n"
                              "fatal runtime error: failed to initiate panic, error 5, aborting\n"))
      << r.err;
}

TEST(PanicCounts, AlwaysAbortBitIsStickyAndMaskedFromTheCount) {
  auto r = run_program("fatal_paths", {.args = {"counts-always-abort"}});
  EXPECT_TRUE(r.exited);
  // The third line has the count at 1 although the always-abort bit is set, so the bit is not
  // counted. In the last line the panic is over but the bit is still 1.
  EXPECT_EQ(r.out,
            "none\n"
            "always-abort\n"
            "panicking=1 count=1\n"
            "panicking=0 bit=1\n");
}

}  // namespace
