// A lock taken (or a one-time initialisation started, or a condition
// variable notified) while the process has one thread, met by a thread
// created meanwhile: the new thread finds the very word the atomic paths
// would have left, sleeps on it, and is woken by the release. Each case runs in a fresh child process, since only a process
// that has never had a second thread takes the single-threaded path.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_program.hpp"

namespace {

using vorx::testing::run_program;

// The sanitizer's runtime may start a thread of its own before main; the
// hand-over must hold either way, and the plain build must really start
// with one thread.
#if defined(__SANITIZE_THREAD__)
constexpr bool MAY_START_WITH_THREADS = true;
#else
constexpr bool MAY_START_WITH_THREADS = false;
#endif

TEST(SingleThreadHandover, ANewThreadMeetsTheWordItWouldHaveMetAnyway) {
  struct Case {
    int line;
    const char* primitive;
    const char* seen;
  };
  const Case cases[] = {
      {__LINE__, "mutex",
       "held: 1\n"
       "waiter asleep: 2\n"
       "waiter read: 42, word after: 0\n"},
      {__LINE__, "rwlock",
       "read-held: 0x1\n"
       "writer asleep: 0x80000001\n"
       "writer wrote: 7, read after: 7, state after: 0\n"},
      {__LINE__, "once",
       "running: 1\n"
       "waiter queued: 5\n"
       "runs: 1, waiter saw it complete: yes, word after: 0\n"},
      // Notifies made alone advance the counter as the atomic ones do.
      {__LINE__, "condvar",
       "notified alone: 2\n"
       "notified the waiter: 3\n"},
      {__LINE__, "reentrant",
       "held twice: 1, count 2\n"
       "other thread asleep: 2\n"
       "held once: 2, count 1\n"
       "other thread read: 5, word after: 0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto r = run_program("single_thread_handover", {.args = {c.primitive}});
    ASSERT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const std::string first = "one thread at start: yes\n";
    if (MAY_START_WITH_THREADS && r.out.rfind("one thread at start: no\n", 0) == 0)
      EXPECT_EQ(r.out.substr(first.size() - 1), c.seen);
    else
      EXPECT_EQ(r.out, first + c.seen);
  }
}

}  // namespace
