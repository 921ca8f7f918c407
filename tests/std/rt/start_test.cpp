// Start-up and shutdown of a program started through the runtime: exit
// codes, the SIGPIPE policy, descriptors 0 to 2, the exit claim.
#include <signal.h>

#include <gtest/gtest.h>

#include <regex>

#include "tests/support/run_program.hpp"

namespace {

using vorx::testing::ProgramOptions;
using vorx::testing::run_program;

// The report with thread number and the line and column of the panic
// masked, which the table does not need to track.
std::string masked(const std::string& err) {
  // The thread number is masked first, then group 1 keeps ".cpp" while the digits go:
  // "rt_cases.cpp:26:72:" becomes "rt_cases.cpp:L:C:".
  return std::regex_replace(vorx::testing::mask_thread_ids(err), std::regex("(\\.cpp):[0-9]+:[0-9]+:"), "$1:L:C:");
}

// The final newline belongs to the text, because whole reports are compared byte for byte.
const std::string HINT = "note: run with `VORX_BACKTRACE=1` environment variable to display a backtrace\n";

TEST(Start, TheEntryDecidesTheExitCode) {
  struct Case {
    // Filled with __LINE__ in each row, so that SCOPED_TRACE leads from a failure back to its row.
    int line;
    std::vector<std::string> args;
    int code;
    std::string out;
    std::string err;
  };
  // An exit status keeps only the low eight bits, so an entry that returns -1 ends as 255. An
  // error result prints its debug form and gives 1, while a panic that leaves the entry gives 101.
  const Case cases[] = {
      {__LINE__, {"void"}, 0, "void entry\n", ""},
      {__LINE__, {"return-minus-one"}, 255, "", ""},
      {__LINE__, {"exit-code"}, 3, "", ""},
      {__LINE__, {"function"}, 4, "", ""},
      {__LINE__, {"result-ok"}, 0, "", ""},
      {__LINE__, {"result-err"}, 1, "", "Error: Kind(NotFound)\n"},
      {__LINE__, {"panic"}, 101, "",
       "\nthread 'main' (TID) panicked at tests/programs/rt_cases.cpp:L:C:\nentry failed with 42\n" + HINT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto r = run_program("rt_cases", {.args = c.args});
    // A process killed by a signal has no exit code, so the way it ended is checked on its own.
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.exit_code, c.code);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(masked(r.err), c.err);
  }
}

// Start-up (descriptor check, SIGPIPE policy, stack overflow guard with the
// main thread's alternate stack and entry) allocates nothing: the first
// allocation of a process sets up the C heap, which an empty program would
// pay for at every start.
TEST(Start, StartUpLeavesTheHeapUntouched) {
  auto r = run_program("startup_heap", {});
  EXPECT_EQ(r.exit_code, 0);
  // The program makes the judgement itself and prints it; the test only compares the verdict.
  EXPECT_EQ(r.out, "heap untouched\n");
}

TEST(Start, ThePolicyByteSetsSigpipe) {
  struct Case {
    int line;
    std::vector<std::string> args;
    std::string out;
  };
  // The first word printed is the disposition of SIGPIPE. Bytes 0 and 2 ignore the signal, byte 3
  // restores the default even over a preset ignore, and byte 1 keeps what the process started
  // with, which is why its two rows differ. The second word is false for byte 0 alone.
  const Case cases[] = {
      {__LINE__, {"policy", "0"}, "ignored false\n"},
      {__LINE__, {"policy", "1"}, "default true\n"},
      {__LINE__, {"policy", "1", "preset-ignore"}, "ignored true\n"},
      {__LINE__, {"policy", "2"}, "ignored true\n"},
      {__LINE__, {"policy", "3", "preset-ignore"}, "default true\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto r = run_program("rt_cases", {.args = c.args});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, c.out);
  }
}

// Byte 4 is the first value past the table above. The panic it causes must not reach the entry: it
// is reported, then start-up aborts with a second message.
TEST(Start, AnUnknownPolicyByteIsAnInitializationBug) {
  auto r = run_program("rt_cases", {.args = {"policy", "4"}});
  EXPECT_FALSE(r.exited);
  EXPECT_EQ(r.signal, SIGABRT);
  const std::string err = vorx::testing::mask_thread_ids(r.err);
  // Searching backwards from position 0 can only match at position 0, so this is a "starts with"
  // test. The line and column that follow are left open.
  EXPECT_EQ(err.rfind("\nthread 'main' (TID) panicked at vorx/std/rt/lang_start.cpp:", 0), 0u) << err;
  const std::string tail = ":\ninternal error: entered unreachable code\n" + HINT +
                           "fatal runtime error: initialization or cleanup bug, aborting\n";
  // Must stop the test here: with a shorter report the unsigned subtraction below would wrap round
  // and substr would throw.
  ASSERT_GE(err.size(), tail.size());
  EXPECT_EQ(err.substr(err.size() - tail.size()), tail);
}

TEST(Start, AFailedSignalCallIsFatal) {
  auto r = run_program("rt_cases", {.args = {"policy", "0", "signal-fails"}});
  EXPECT_FALSE(r.exited);
  EXPECT_EQ(r.signal, SIGABRT);
  const std::string line =
      "fatal runtime error: assertion failed: signal(libc::SIGPIPE, handler) != libc::SIG_ERR, aborting\n";
  // Checks the expected literal itself, newline included, and not what the program wrote.
  EXPECT_EQ(line.size(), 97u);
  EXPECT_EQ(r.err, line);
  EXPECT_EQ(r.out, "");
}

TEST(Start, ClosedStandardDescriptorsAreOpenedOnDevNull) {
  struct Case {
    int line;
    std::vector<int> closed;
    std::string err;
    std::string out;
    int code;  // 3 when all three are on /dev/null
  };
  // The report comes in on a stream that was left open: on stderr when 1 is closed, on stdout when
  // 0 and 2 are. With all three closed no text can arrive, so only exit code 3 tells the result.
  const Case cases[] = {
      {__LINE__, {1}, "0:other 1:null 2:other\n", "", 0},
      {__LINE__, {0, 2}, "", "0:null 1:other 2:null\n", 0},
      {__LINE__, {0, 1, 2}, "", "", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto r = run_program("rt_cases", {.args = {"descriptors"}, .close_fds = c.closed});
    EXPECT_EQ(r.exit_code, c.code);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, c.out);
  }
  // open() hands out the lowest free number. If 0 and 1 had stayed closed, a file opened later
  // would land on one of them; here it must get a number above 2.
  auto r = run_program("rt_cases", {.args = {"descriptors-to-file"}, .close_fds = {0, 1}});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "file above 2: 1 0:null 1:null\n");
}

TEST(Exit, TwoThreadsExitingAtOnceRunTheCExitOnce) {
  // Whether the two exits really overlap depends on scheduling, so the race is run twenty times.
  for (int i = 0; i < 20; ++i) {
    auto r = run_program("rt_cases", {.args = {"two-exits"}});
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.exit_code, 7);
    // The comparison is exact, so a handler that ran twice would show as a second line.
    EXPECT_EQ(r.err, "exit ran\n");
  }
}

TEST(Exit, ExitFromAnAtExitHandlerIsANonUnwindingPanic) {
  auto r = run_program("rt_cases", {.args = {"reentrant-exit"}});
  EXPECT_FALSE(r.exited);
  EXPECT_EQ(r.signal, SIGABRT);
  // The leading colon and newline close the location line, so the message has to fill a line of
  // its own.
  EXPECT_NE(r.err.find(":\nstd::process::exit called re-entrantly\n"), std::string::npos) << r.err;
}

TEST(WithoutStart, OutputIsWrittenAtExitAndTheInitialThreadIsMain) {
  struct Case {
    int line;
    const char* mode;
    int code;
    std::string err;
  };
  const Case cases[] = {
      {__LINE__, "return", 4, ""},
      {__LINE__, "exit", 5, ""},
      {__LINE__, "panic", 6, "\nthread 'main' (TID) panicked at tests/programs/no_start.cpp:L:C:\nno start\n" + HINT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto r = run_program("no_start", {.args = {c.mode}});
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.exit_code, c.code);
    // The text has no newline, so line buffering alone would not push it out. It has to arrive
    // after a return, an exit and a panic alike.
    EXPECT_EQ(r.out, "pending");
    EXPECT_EQ(masked(r.err), c.err);
  }
}

TEST(Start, WithoutPollTheDescriptorsAreCheckedOneByOne) {
  // poll refused with EINVAL: the fcntl fallback still re-opens them.
  auto r = run_program("rt_cases", {.args = {"descriptors", "poll-fails", "22"}, .close_fds = {1}});
  EXPECT_EQ(r.exit_code, 0);
  // The same line as in the table for descriptor 1 above: the fallback must end in the same state
  // as poll.
  EXPECT_EQ(r.err, "0:other 1:null 2:other\n");
  // Any other poll failure aborts without a word.
  r = run_program("rt_cases", {.args = {"descriptors", "poll-fails", "1"}});
  EXPECT_FALSE(r.exited);
  EXPECT_EQ(r.signal, SIGABRT);
  EXPECT_EQ(r.err, "");
}

}  // namespace
