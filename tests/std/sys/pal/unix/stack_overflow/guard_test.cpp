// The stack overflow guard from outside: the report of an overflow, the
// default death of every other fault, and programs with handlers of their
// own.
#include <signal.h>

#include <gtest/gtest.h>

#include <regex>

#include "tests/support/run_program.hpp"

namespace {

// A sanitizer runtime installs its own fault handlers before the program
// starts; these tests are about the library's, so the children run with
// the sanitizer's left out.
vorx::testing::ProgramResult run(std::vector<std::string> args) {
  return vorx::testing::run_program(
      "stack_overflow_cases",
      {.args = std::move(args),
       .env = {"ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:use_sigaltstack=0", "TSAN_OPTIONS=handle_segv=0:handle_sigbus=0"}});
}

// The thread number of the report replaced by TID.
std::string mask(const std::string& err) {
  return std::regex_replace(err, std::regex("' \\([0-9]+\\) has overflowed"), "' (TID) has overflowed");
}

TEST(StackOverflow, IsReportedWithTheThreadName) {
  struct Case {
    int line;
    const char* mode;
    const char* name;
  };
  const Case cases[] = {
      {__LINE__, "main", "main"},
      {__LINE__, "named", "deep diver"},
      {__LINE__, "unnamed", "<unknown>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto r = run({c.mode});
    EXPECT_FALSE(r.exited);
    EXPECT_EQ(r.signal, SIGABRT);
    EXPECT_EQ(mask(r.err), std::string("\nthread '") + c.name +
                               "' (TID) has overflowed its stack\nfatal runtime error: stack overflow, aborting\n");
  }
}

// The report of the main thread needs no file: not with every descriptor
// taken, nor where /proc is not mounted.
TEST(StackOverflow, TheMainThreadIsReportedWithoutOpeningAFile) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's own fault path reads /proc/self/maps for the main thread";
#endif
  bool no_namespace = false;
  for (const char* mode : {"main-no-descriptors", "main-no-proc"}) {
    SCOPED_TRACE(mode);
    auto r = run({mode});
    if (r.exited && r.exit_code == 77 && r.out == "no namespace\n") {
      no_namespace = true;
      continue;
    }
    EXPECT_FALSE(r.exited);
    EXPECT_EQ(r.signal, SIGABRT);
    EXPECT_EQ(mask(r.err),
              "\nthread 'main' (TID) has overflowed its stack\nfatal runtime error: stack overflow, aborting\n");
  }
  if (no_namespace) GTEST_SKIP() << "this system lets the test make no mount namespace to hide /proc in";
}

// A fault signal that some process or thread sent, rather than a fault of
// an instruction, ends the process by that signal as it would without the
// library: nothing is reported and nothing runs on.
TEST(StackOverflow, ASentFaultSignalEndsTheProcess) {
  struct Case {
    int line;
    const char* how;
    int signal;
  };
  const Case cases[] = {
      {__LINE__, "raise-segv", SIGSEGV},
      {__LINE__, "raise-bus", SIGBUS},
      {__LINE__, "kill-bus", SIGBUS},
      {__LINE__, "sigqueue-segv", SIGSEGV},
      {__LINE__, "thread-segv", SIGSEGV},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto r = run({"sent", c.how});
    EXPECT_FALSE(r.exited) << r.exit_code;
    EXPECT_EQ(r.signal, c.signal);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
  }
}

TEST(StackOverflow, TheNumberIsTheOsThreadId) {
  auto r = run({"main"});
  // The main thread's number is the process id, which the report shows.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.err, m, std::regex("'main' \\(([0-9]+)\\)")));
  EXPECT_GT(std::stoll(m[1]), 0);
}

TEST(StackOverflow, ANullDereferenceKeepsTheDefaultDeath) {
  auto r = run({"null"});
  EXPECT_FALSE(r.exited);
  EXPECT_EQ(r.signal, SIGSEGV);
  EXPECT_EQ(r.err, "");
}

TEST(StackOverflow, EveryThreadGetsAnAlternateStack) {
  auto r = run({"altstacks"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "main set\nspawned set\n");
}

TEST(StackOverflow, AThreadWithItsOwnAlternateStackKeepsIt) {
  auto r = run({"keeps-own-altstack"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "handler null: true, kept: true\n");
}

TEST(StackOverflow, TheProgramsOwnHandlersStayInCharge) {
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the thread sanitizer gives the main thread an alternate signal stack of its own";
#endif
  struct Case {
    int line;
    const char* taken;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      // Both taken: no alternate stacks, and the program's handler sees the
      // fault (on its own, ordinary stack it cannot run: the kernel kills).
      {__LINE__, "both", "main none\nspawned none\n", ""},
      // One taken: the library handles the other and sets up the stacks; the
      // overflow (a SIGSEGV) goes to the program's handler, which then runs on
      // the library's alternate stack.
      {__LINE__, "segv", "main set\nspawned set\n", "own SIGSEGV handler\n"},
      // SIGBUS taken: the library's SIGSEGV handler reports the overflow.
      {__LINE__, "bus", "main set\nspawned set\n",
       "\nthread 'main' (TID) has overflowed its stack\nfatal runtime error: stack overflow, aborting\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto r = run({"own-handlers", c.taken});
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(mask(r.err), c.err);
  }
}

}  // namespace
