// Forced unwinds through the library's catch frames, run as child programs:
// pthread_exit and cancellation pass every catch, the destructors on the way
// run, the thread ends and the process lives on; a C++ catch-all that
// rethrows on the way changes nothing. A thread that ended so joins as Err
// with a text that says it did not return. pthread_exit on the main thread
// ends only that thread: the process exits with status 0 when the last
// other thread is done, and standard output is written out then.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_program.hpp"

namespace {
using vorx::testing::ProgramOptions;
using vorx::testing::run_program;

const std::string JOIN_ERR = "join: Err: the thread ended without returning (pthread_exit or cancellation)\n";

struct Case {
  int line;
  const char* scenario;
  std::string out;
};

void check(const Case& c) {
  SCOPED_TRACE(::testing::Message() << "case at line " << c.line << ": " << c.scenario);
  ProgramOptions options{.args = {c.scenario}};
  // After pthread_exit on the main thread the C library never runs that
  // thread's thread-local destructors (only exit() runs them, for the
  // thread that calls it), so the record it made when they were registered
  // stays: not a leak the leak checker should report here.
  if (std::string(c.scenario).starts_with("exit-in-main"))
    options.env.push_back("ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=0");
  auto r = run_program("forced_unwind", options);
  EXPECT_TRUE(r.exited) << "signal " << r.signal;
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.err, "");
}

TEST(ForcedUnwind, PassesEveryCatchFrameAndEndsOnlyTheThread) {
  const Case cases[] = {
      {__LINE__, "exit-in-thread",
       "released catch_unwind body\nreleased thread callable\n" + JOIN_ERR + "entry returns\n"},
      {__LINE__, "exit-in-thread-rethrown",
       "c++ catch-all rethrows\nreleased catch_unwind body\nreleased thread callable\n" + JOIN_ERR +
           "entry returns\n"},
      {__LINE__, "cancel-in-thread", "released blocked frame\n" + JOIN_ERR + "entry returns\n"},
      {__LINE__, "exit-in-scoped-thread-joined", "join: Err\nscope returned\nentry returns\n"},
  };
  for (const Case& c : cases) check(c);
}

// The panic report of the failed scope goes to standard error.
TEST(ForcedUnwind, AnUnjoinedScopedThreadThatDidNotReturnFailsItsScope) {
  auto r = run_program("forced_unwind", ProgramOptions{.args = {"exit-in-scoped-thread"}});
  EXPECT_TRUE(r.exited) << "signal " << r.signal;
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "scope panicked: a scoped thread panicked\nentry returns\n");
  EXPECT_NE(r.err.find("a scoped thread panicked"), std::string::npos) << r.err;
}

TEST(ForcedUnwind, OnTheMainThreadTheProcessLivesOnUntilTheOtherThreadsEnd) {
#if defined(__SANITIZE_THREAD__)
  // The worker waits for the main thread with pthread_join, which the thread
  // sanitizer's runtime cannot follow for the main thread (it fails its own
  // internal check on the thread number).
  GTEST_SKIP() << "the thread sanitizer cannot join the main thread";
#endif
  const Case cases[] = {
      {__LINE__, "exit-in-main", "released entry frame\nworker: the main thread is gone\nunterminated"},
      {__LINE__, "exit-in-main-rethrown",
       "c++ catch-all rethrows\nreleased entry frame\nworker: the main thread is gone\nunterminated"},
  };
  for (const Case& c : cases) check(c);
}

}  // namespace
