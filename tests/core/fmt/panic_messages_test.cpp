// The panic entry points render their messages through the engine; the
// default hook reports them on standard error.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "tests/support/run_program.hpp"

namespace {

struct Case {
  int line;
  const char* which;
  std::string message;
  bool unwinds = true;
};

// What follows the report: nothing catches the panic in this program, so
// the unwinder refuses to start; a non-unwinding panic aborts after its hook.
const std::string NO_CATCH_FRAME = "fatal runtime error: failed to initiate panic, error 5, aborting\n";
const std::string NON_UNWINDING = "thread caused non-unwinding panic. aborting.\n";

TEST(PanicMessages, RenderedOnStandardError) {
  const Case cases[] = {
      {__LINE__, "bounds", "index out of bounds: the len is 3 but the index is 7"},
      {__LINE__, "assert_eq", "assertion `left == right` failed\n  left: 1\n right: 2"},
      {__LINE__, "assert_ne_args",
       "assertion `left != right` failed: values 3 and 4\n  left: \"a\"\n right: \"a\""},
      {__LINE__, "misaligned", "misaligned pointer dereference: address must be a multiple of 0x8 but is 0x1003",
       false},
      {__LINE__, "enum", "trying to construct an enum from an invalid value 0x12c", false},
      {__LINE__, "unwrap", "called `Result::unwrap()` on an `Err` value: \"no luck\""},
      {__LINE__, "template", "42 went \"wrong\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    vorx::testing::ProgramOptions options;
    options.args = {c.which};
    const auto result = vorx::testing::run_program("fmt_panics", options);
    EXPECT_FALSE(result.exited);
    EXPECT_EQ(result.signal, SIGABRT);
    EXPECT_EQ(vorx::testing::mask_thread_ids(result.err),
              "\nthread 'main' (TID) panicked at prog.cpp:10:5:\n" + c.message +
                  "\nnote: run with `VORX_BACKTRACE=1` environment variable to display a backtrace\n" +
                  (c.unwinds ? NO_CATCH_FRAME : NON_UNWINDING));
  }
}

}  // namespace
