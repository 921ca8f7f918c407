// The standard streams from outside: bytes on descriptors 1 and 2, exit
// status, for each way of printing.
#include <signal.h>

#include <stdio.h>

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/run_program.hpp"

namespace {

using vorx::testing::ProgramOptions;
using vorx::testing::run_program;

struct Case {
  int line;
  const char* mode;
  std::string out;
  std::string err;
  int exit_code;
};

TEST(StdioProcess, OutputReachesTheDescriptorAsTheLineRulesSay) {
  const Case cases[] = {
      // a\n at once, b waits; c joins it; write_all of a newline sends "bc\n" in
      // one write; a newline through write sends the buffer, then the newline.
      {__LINE__, "line-markers", "a\n[1][2]bc\n[3][4]d\n", "", 0},
      {__LINE__, "closed-stdout", "", "flush ok: true\n", 0},
      {__LINE__, "closed-stdin", "read 0\n", "", 0},
      {__LINE__, "broken-pipe", "BrokenPipe\n", "", 0},
      {__LINE__, "take-fd", "before dup\n", "fd >= 3: true, cloexec: true\n", 0},
      {__LINE__, "flush-at-return", "pending", "", 0},
      {__LINE__, "flush-at-exit-from-thread", "pending", "", 3},
      {__LINE__, "no-flush-while-held", "", "", 0},
      // After the clean-up standard output is unbuffered: "late" arrives
      // before the marker written after it.
      {__LINE__, "unbuffered-after-cleanup", "xlate|", "", 0},
      // Never used before the clean-up: made then, already unbuffered.
      {__LINE__, "never-printed", "late|", "", 0},
      {__LINE__, "bufwriter", "[held]line 0\nline 1\nline 2\n", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto r = run_program("stdio_cases", {.args = {c.mode}});
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
}

TEST(StdioProcess, LinesFromManyThreadsArriveWhole) {
  auto r = run_program("stdio_cases", {.args = {"many-threads"}});
  ASSERT_EQ(r.exit_code, 0);
  std::vector<int> next(8, 0);
  size_t pos = 0, lines = 0;
  while (pos < r.out.size()) {
    const size_t end = r.out.find('\n', pos);
    ASSERT_NE(end, std::string::npos);
    int t = -1, i = -1;
    char rest[64] = {};
    const std::string line = r.out.substr(pos, end - pos);
    ASSERT_EQ(sscanf(line.c_str(), "thread %d line %d %63[^\n]", &t, &i, rest), 3) << line;
    ASSERT_TRUE(t >= 0 && t < 8) << line;
    EXPECT_EQ(i, next[t]++) << line;  // each thread's lines in its own order
    EXPECT_STREQ(rest, "and some text to make it long");
    pos = end + 1;
    ++lines;
  }
  EXPECT_EQ(lines, 4000u);
}

TEST(StdioProcess, StdinLinesWithoutTheirEnds) {
  // By next() and by range-for.
  for (const char* mode : {"stdin-lines", "stdin-lines-for"}) {
    auto r = run_program("stdio_cases", {.args = {mode}, .input = "one\r\ntwo\n\nlast"});
    EXPECT_EQ(r.exit_code, 0) << mode;
    EXPECT_EQ(r.out, "<one>\n<two>\n<>\n<last>\n") << mode;
  }
}

TEST(StdioProcess, StdinReadsIntoUninitialisedSpace) {
  struct ReadCase {
    int line;
    const char* mode;
    std::string input;
    std::string out;
  };
  const ReadCase cases[] = {
      {__LINE__, "stdin-read-buf", "hello world\n",
       "exact [hello]\nonce true [\" world\\n\"]\npast UnexpectedEof: failed to fill whole buffer []\n"},
      {__LINE__, "stdin-read-buf", "hey",
       "exact: failed to fill whole buffer [hey]\nonce true [\"\"]\n"
       "past UnexpectedEof: failed to fill whole buffer []\n"},
      // A closed descriptor 0 is the end of input.
      {__LINE__, "closed-stdin-read-buf", "",
       "exact: failed to fill whole buffer []\nonce true [\"\"]\npast UnexpectedEof: failed to fill whole buffer []\n"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.line);
    auto r = run_program("stdio_cases", {.args = {c.mode}, .input = c.input});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
  }
}

TEST(StdioProcess, AbortLeavesBufferedOutputUnwritten) {
  auto r = run_program("stdio_cases", {.args = {"no-flush-at-abort"}});
  EXPECT_FALSE(r.exited);
  EXPECT_EQ(r.signal, SIGABRT);
  EXPECT_EQ(r.out, "");
}

TEST(StdioProcess, PrintingWhilePrintingIsAlreadyBorrowed) {
  auto r = run_program("stdio_cases", {.args = {"reentrant"}});
  EXPECT_EQ(r.exit_code, 101);
  // What was buffered before the panic still goes out at exit.
  EXPECT_EQ(r.out, "outer ");
  const std::string err = vorx::testing::mask_thread_ids(r.err);
  EXPECT_EQ(err.rfind("\nthread 'main' (TID) panicked at ", 0), 0u) << err;
  EXPECT_NE(err.find(":\nalready borrowed\n"), std::string::npos) << err;
}

TEST(StdioProcess, AFailedPrintPanicsNamingTheStream) {
  auto r = run_program("stdio_cases", {.args = {"print-to-broken-pipe"}});
  EXPECT_EQ(r.exit_code, 101);
  EXPECT_EQ(vorx::testing::mask_thread_ids(r.err),
            "\nthread 'main' (TID) panicked at std/src/io/stdio:1209:9:\n"
            "failed printing to stdout: Broken pipe (os error 32)\n"
            "note: run with `VORX_BACKTRACE=1` environment variable to display a backtrace\n");
}

}  // namespace
