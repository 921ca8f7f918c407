// Every report and abort line of the panic machinery, byte for byte, from a
// program linked to the shared library (tests/programs/panic_reports.cpp).
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/run_program.hpp"

namespace {

using vorx::testing::mask_thread_ids;
using vorx::testing::ProgramOptions;
using vorx::testing::run_program;

const std::string HINT = "note: run with `VORX_BACKTRACE=1` environment variable to display a backtrace\n";

std::string report(const std::string& name, const std::string& message,
                   const std::string& location = "prog.cpp:1:2") {
  return "\nthread '" + name + "' (TID) panicked at " + location + ":\n" + message + "\n";
}
std::string main_report(const std::string& message) { return report("main", message); }

struct Case {
  int line;
  const char* scenario;
  const char* backtrace;  // VORX_BACKTRACE, or null for unset
  int signal;             // 0: exits with status 0
  std::string out;
  std::string err;
};

void check(const Case& c) {
  SCOPED_TRACE(::testing::Message() << "case at line " << c.line << ": " << c.scenario);
  ProgramOptions options{.args = {c.scenario}};
  if (c.backtrace != nullptr) {
    options.env = {std::string("VORX_BACKTRACE=") + c.backtrace};
  } else {
    options.unset = {"VORX_BACKTRACE"};
  }
  auto r = run_program("panic_reports", options);
  if (c.signal == 0) {
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.exit_code, 0);
  } else {
    EXPECT_FALSE(r.exited);
    EXPECT_EQ(r.signal, c.signal);
  }
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(mask_thread_ids(r.err), c.err);
}

TEST(PanicReports, DefaultHook) {
  const Case cases[] = {
      {__LINE__, "static", nullptr, 0, "caught: boom\n", main_report("boom") + HINT},
      {__LINE__, "formatted", nullptr, 0, "caught: 7 is \"seven\"\n", main_report("7 is \"seven\"") + HINT},
      {__LINE__, "raise", nullptr, 0, "caught: 1 and two\n",
       report("main", "1 and two", "tests/programs/panic_reports.cpp:177:44") + HINT},
      // Payloads other than text.
      {__LINE__, "other-payload", nullptr, 0, "caught: Box<dyn Any>\n", main_report("Box<dyn Any>") + HINT},
      // Longer than the 512-byte buffer: written in pieces, still whole.
      {__LINE__, "long", nullptr, 0, "caught: " + std::string(600, 'x') + "\n",
       main_report(std::string(600, 'x')) + HINT},
      // Thread names: main is the initial thread (recorded when the library
      // loads, whether or not the program starts through the runtime); any
      // other thread is unnamed.
      {__LINE__, "thread", nullptr, 0, "caught: in a thread\n", report("<unnamed>", "in a thread") + HINT},
      {__LINE__, "foreign-main", nullptr, 0, "caught: boom\n", report("main", "boom") + HINT},
      // No catch frame: the unwinder refuses with end-of-stack.
      {__LINE__, "uncaught", nullptr, SIGABRT, "",
       main_report("boom") + HINT + "fatal runtime error: failed to initiate panic, error 5, aborting\n"},
  };
  for (const Case& c : cases) check(c);
}

TEST(PanicReports, BacktraceStyleAndHint) {
  const Case cases[] = {
      // Off (unset or "0"): the hint once per process.
      {__LINE__, "twice", nullptr, 0, "caught: first\ncaught: second\n",
       main_report("first") + HINT + main_report("second")},
      {__LINE__, "twice", "0", 0, "caught: first\ncaught: second\n",
       main_report("first") + HINT + main_report("second")},
      // Short and Full print a backtrace instead of the hint.
      {__LINE__, "twice", "full", 0, "caught: first\ncaught: second\n",
       main_report("first") + main_report("second")},
      {__LINE__, "twice", "yes", 0, "caught: first\ncaught: second\n",
       main_report("first") + main_report("second")},
      // set_backtrace_style overrides the environment.
      {__LINE__, "set-style-off", "full", 0, "caught: first\ncaught: second\n",
       main_report("first") + HINT + main_report("second")},
      // A panic during a panic chooses the full style: no hint for it, and
      // the hint is still pending for the next ordinary panic.
      {__LINE__, "nested", nullptr, 0,
       "caught: second panic, from a destructor\ncaught: first, resumed\ncaught: third\n",
       main_report("second panic, from a destructor") + main_report("third") + HINT},
  };
  for (const Case& c : cases) check(c);
}

TEST(PanicReports, StyleFromTheEnvironment) {
  struct StyleCase {
    int line;
    const char* value;  // null: unset
    const char* style;
  };
  const StyleCase cases[] = {
      {__LINE__, nullptr, "off"}, {__LINE__, "0", "off"},    {__LINE__, "full", "full"},
      {__LINE__, "1", "short"},   {__LINE__, "FULL", "short"}, {__LINE__, "", "short"},
      {__LINE__, "full ", "short"},
  };
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case at line " << c.line);
    ProgramOptions options{.args = {"style"}};
    if (c.value != nullptr) options.env = {std::string("VORX_BACKTRACE=") + c.value};
    else options.unset = {"VORX_BACKTRACE"};
    auto r = run_program("panic_reports", options);
    EXPECT_EQ(r.out, std::string(c.style) + "\ncaught: boom\n");
  }
}

TEST(PanicReports, Hooks) {
  const Case cases[] = {
      // The hook gets the payload, the location and the flags; its Display
      // shows the message only for text payloads.
      {__LINE__, "custom-hook", nullptr, 0,
       "hook: panicked at prog.cpp:1:2:\nboom | unwind=true\ncaught: boom\n"
       "hook: panicked at prog.cpp:1:2:\nn=5 | unwind=true\ncaught: n=5\n"
       "hook: panicked at prog.cpp:1:2 | unwind=true\ncaught: Box<dyn Any>\n",
       ""},
      // take_hook with no hook set gives a callable that reports like the
      // default hook.
      {__LINE__, "take-default", nullptr, 0,
       "replaced\ncaught: under the replacement\ncaught: under the taken default\n",
       main_report("under the taken default") + HINT},
      // take_hook returns the hook that was set and restores the default.
      {__LINE__, "take-set", nullptr, 0, "caught: default again\nmy hook: called by hand\n",
       main_report("default again") + HINT},
      // The message is formatted once, however often the hook looks at it.
      {__LINE__, "format-once", nullptr, 0, "counted\ncounted\ncaught: counted\nformatted 1 time(s)\n", ""},
  };
  for (const Case& c : cases) check(c);
}

TEST(PanicReports, AbortPaths) {
  const std::string IN_HOOK = "thread panicked while processing panic. aborting.\n";
  const Case cases[] = {
      {__LINE__, "hook-panics", nullptr, SIGABRT, "", "panicked at prog.cpp:1:2:\nfrom the hook\n" + IN_HOOK},
      // A formatted message is not rendered on this path: its line is empty.
      {__LINE__, "hook-panics-formatted", nullptr, SIGABRT, "", "panicked at prog.cpp:1:2:\n\n" + IN_HOOK},
      {__LINE__, "hook-resumes", nullptr, SIGABRT, "", IN_HOOK},
      {__LINE__, "always-abort", nullptr, SIGABRT, "", "aborting due to panic at prog.cpp:1:2:\nboom\n"},
      {__LINE__, "always-abort-formatted", nullptr, SIGABRT, "",
       "aborting due to panic at prog.cpp:1:2:\nvalue 42\n"},
      {__LINE__, "resume-always-abort", nullptr, SIGABRT, "", "aborting due to panic\n"},
      {__LINE__, "nounwind", nullptr, SIGABRT, "",
       main_report("cannot go on, 3") + HINT + "thread caused non-unwinding panic. aborting.\n"},
  };
  for (const Case& c : cases) check(c);
}

// Reports whose location is inside the library: compared up to the line.
TEST(PanicReports, LibraryLocations) {
  struct PrefixCase {
    int line;
    const char* scenario;
    std::string err_prefix;
    std::string err_suffix;
    std::string out;
  };
  const PrefixCase cases[] = {
      {__LINE__, "set-hook-while-panicking", "\nthread 'main' (TID) panicked at vorx/std/panic/hook_registry.cpp:",
       ":\ncannot modify the panic hook from a panicking thread\n",
       "caught: cannot modify the panic hook from a panicking thread\ncaught: Box<dyn Any>\n"},
      {__LINE__, "empty-panic", "\nthread 'main' (TID) panicked at vorx/std/panic/begin_panic.cpp:",
       ":\nexplicit panic\n" + HINT, "caught: explicit panic\n"},
      // No backtrace and no hint for this one.
      {__LINE__, "nounwind-nobacktrace", "\nthread 'main' (TID) panicked at vorx/core/panicking/",
       ":\nquietly\nthread caused non-unwinding panic. aborting.\n", ""},
  };
  for (const PrefixCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case at line " << c.line << ": " << c.scenario);
    auto r = run_program("panic_reports", {.args = {c.scenario}, .unset = {"VORX_BACKTRACE"}});
    const std::string err = mask_thread_ids(r.err);
    EXPECT_TRUE(err.starts_with(c.err_prefix)) << err;
    EXPECT_TRUE(err.ends_with(c.err_suffix)) << err;
    EXPECT_EQ(r.out, c.out);
  }
}

TEST(PanicReports, ThreadNumberIsTheKernelsThreadId) {
  auto r = run_program("panic_reports", {.args = {"tid"}, .unset = {"VORX_BACKTRACE"}});
  ASSERT_TRUE(r.exited);
  const std::string tid = r.out.substr(0, r.out.find('\n'));
  ASSERT_FALSE(tid.empty());
  EXPECT_EQ(r.err, "\nthread 'main' (" + tid + ") panicked at prog.cpp:1:2:\nboom\n" + HINT);
}

TEST(PanicReports, ConcurrentReportsNeverInterleave) {
  auto r = run_program("panic_reports", {.args = {"concurrent"}, .unset = {"VORX_BACKTRACE"}});
  ASSERT_TRUE(r.exited);
  std::string err = mask_thread_ids(r.err);
  // The hint comes once, right after the first report.
  const size_t hint = err.find(HINT);
  ASSERT_NE(hint, std::string::npos);
  err.erase(hint, HINT.size());
  int counts[6] = {};
  size_t pos = 0;
  while (pos < err.size()) {
    const std::string head = "\nthread '<unnamed>' (TID) panicked at prog.cpp:1:2:\n";
    ASSERT_EQ(err.compare(pos, head.size(), head), 0) << "at byte " << pos;
    pos += head.size();
    const char c = err[pos];
    ASSERT_TRUE(c >= 'a' && c < 'a' + 6) << "at byte " << pos;
    ASSERT_EQ(err.compare(pos, 701, std::string(700, c) + "\n"), 0) << "at byte " << pos;
    pos += 701;
    ++counts[c - 'a'];
  }
  for (int t = 0; t < 6; ++t) EXPECT_EQ(counts[t], 20) << "thread " << t;
}

// Runs a scenario with standard error on a datagram-like socket, so that
// each write the program makes arrives as one record.
std::vector<std::string> stderr_writes(const char* scenario) {
  int sv[2];
  EXPECT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv), 0);
  const std::string path = vorx::testing::program_path("panic_reports");
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(sv[1], 2);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    unsetenv("VORX_BACKTRACE");
    execl(path.c_str(), path.c_str(), scenario, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(sv[1]);
  std::vector<std::string> writes;
  char buf[4096];
  for (ssize_t n; (n = recv(sv[0], buf, sizeof buf, 0)) > 0;) writes.emplace_back(buf, static_cast<size_t>(n));
  close(sv[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return writes;
}

TEST(PanicReports, ShortReportIsOneWrite) {
  const std::vector<std::string> writes = stderr_writes("static");
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(mask_thread_ids(writes[0]), main_report("boom"));
  EXPECT_EQ(writes[1], HINT);
}

TEST(PanicReports, LongReportIsWrittenPiecewise) {
  const std::vector<std::string> writes = stderr_writes("long");
  ASSERT_GT(writes.size(), 2u);
  std::string whole;
  for (size_t i = 0; i + 1 < writes.size(); ++i) whole += writes[i];
  EXPECT_EQ(mask_thread_ids(whole), main_report(std::string(600, 'x')));
  EXPECT_EQ(writes.back(), HINT);
}

}  // namespace
