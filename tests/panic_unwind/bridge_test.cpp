// The unwinding bridge seen from a program: what is caught, what runs on
// the way, and how foreign exceptions and foreign catch frames end.
#include <signal.h>

#include <gtest/gtest.h>

#include "tests/support/run_program.hpp"

namespace {

using vorx::testing::run_program;

struct Case {
  int line;
  const char* scenario;
  int signal;  // 0: exits with status 0
  const char* out;
  const char* err;
};

TEST(UnwindingBridge, Scenarios) {
  const Case cases[] = {
      // C++ destructors run innermost first while the panic passes; the
      // count is back at zero once caught; nothing is printed.
      {__LINE__, "caught", 0,
       "drop innermost\ndrop outer\nis_err=1 payload=from the depths count=0\n", ""},
      {__LINE__, "ok-value", 0, "is_ok=1 value=42\nvoid is_ok=1\n", ""},
      {__LINE__, "payload-kinds", 0, "static text\nowned text\nBox<dyn Any>\n", ""},
      {__LINE__, "payload-released-once", 0, "alive while held=1 value=9\nalive after drop=0\n", ""},
      {__LINE__, "nested", 0,
       "drop inner frame\ninner caught=1 count=0\nouter caught=1 count=0\n", ""},
      // A C++ catch(...) sees the panic as a foreign exception; rethrown, it
      // reaches catch_unwind intact.
      {__LINE__, "cxx-rethrows", 0, "C++ catch(...) saw it\ncaught again: through C++\n", ""},
      // A C++ exception is not a panic: its frames are cleaned up, then the
      // catch frame refuses it.
      {__LINE__, "cxx-exception", SIGABRT, "drop frame of the C++ throw\n",
       "fatal runtime error: Vorx cannot catch foreign exceptions, aborting\n"},
      {__LINE__, "other-copy", SIGABRT, "",
       "fatal runtime error: Vorx cannot catch foreign exceptions, aborting\n"},
      // Ending a C++ catch block deletes the exception: a panic must not be
      // swallowed that way.
      {__LINE__, "cxx-swallows", SIGABRT, "C++ catch(...) ends here\n",
       "fatal runtime error: Vorx panics must be rethrown, aborting\n"},
      // No catch frame at all: the unwinder reaches the end of the stack
      // (its reason 5) and refuses to start; nothing is unwound.
      {__LINE__, "uncaught", SIGABRT, "",
       "fatal runtime error: failed to initiate panic, error 5, aborting\n"},
      {__LINE__, "resume-always-abort", SIGABRT, "", "aborting due to panic\n"},
      {__LINE__, "abort", SIGABRT, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case at line " << c.line << ": " << c.scenario);
    auto r = run_program("panic_bridge", {.args = {c.scenario}});
    if (c.signal == 0) {
      EXPECT_TRUE(r.exited);
      EXPECT_EQ(r.exit_code, 0);
    } else {
      EXPECT_FALSE(r.exited);
      EXPECT_EQ(r.signal, c.signal);
    }
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
}

TEST(UnwindingBridge, PayloadDestructorThatPanicsAfterCatchingUnwinds) {
  auto r = run_program("panic_bridge", {.args = {"drop-panicking-payload"}, .unset = {"VORX_BACKTRACE"}});
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.out, "inner caught=1\nouter caught=payload destructor count=0\n");
  EXPECT_EQ(vorx::testing::mask_thread_ids(r.err),
            "\nthread 'main' (TID) panicked at drop.cpp:3:4:\npayload destructor\n"
            "note: run with `VORX_BACKTRACE=1` environment variable to display a backtrace\n");
}

// A foreign runtime deletes a panic whose payload panics when released:
// that panic is reported, cannot unwind into the unwinder, and ends the
// process as a non-unwinding panic.
TEST(UnwindingBridge, PayloadDestructorThatPanicsDuringForeignDeletion) {
  auto r = run_program("panic_bridge", {.args = {"cxx-swallows-panicking-payload"}, .unset = {"VORX_BACKTRACE"}});
  EXPECT_EQ(r.signal, SIGABRT);
  EXPECT_EQ(r.out, "C++ catch(...) ends here\n");
  const std::string err = vorx::testing::mask_thread_ids(r.err);
  const std::string first = "\nthread 'main' (TID) panicked at drop.cpp:3:4:\npayload destructor\n";
  const std::string second_start = "\nthread 'main' (TID) panicked at vorx/core/panicking/";
  const std::string second_end = ":\npanic in a function that cannot unwind\nthread caused non-unwinding panic. aborting.\n";
  EXPECT_TRUE(err.starts_with(first + second_start)) << err;
  EXPECT_TRUE(err.ends_with(second_end)) << err;
}

}  // namespace
