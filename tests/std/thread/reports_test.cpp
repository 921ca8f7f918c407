// Panics in spawned threads, run as child programs: the report names the
// thread from its handle, and only a scope that nobody joined re-raises.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_program.hpp"

namespace {
using vorx::testing::mask_thread_ids;
using vorx::testing::ProgramOptions;
using vorx::testing::run_program;

// Includes the line and column of the panic in the child program's source, so moving that code
// means changing this text.
const std::string BOOM =
    "panicked at tests/programs/thread_reports.cpp:18:57:\nboom 7\n"
    "note: run with `VORX_BACKTRACE=1` environment variable to display a backtrace\n";

TEST(ThreadReports, ThePanicReportNamesTheThreadAndTheProcessLivesOn) {
  struct Case {
    int line;
    const char* scenario;
    std::string out;
    std::string err;
  };
  // An unjoined scope gives two reports, the thread's and then the one re-raised on main; a joined
  // one gives only the first. In the last row the system keeps 15 characters of the name, while
  // the second line has it in full.
  const Case cases[] = {
      {__LINE__, "named", "boom 7\n", "\nthread 'worker' (TID) " + BOOM},
      {__LINE__, "unnamed", "caught\n", "\nthread '<unnamed>' (TID) " + BOOM},
      {__LINE__, "main", "caught\n", "\nthread 'main' (TID) " + BOOM},
      {__LINE__, "scope-joined", "joined the panic\nscope returned\n", "\nthread '<unnamed>' (TID) " + BOOM},
      {__LINE__, "scope", "a scoped thread panicked\n",
       "\nthread '<unnamed>' (TID) " + BOOM +
           "\nthread 'main' (TID) panicked at tests/programs/thread_reports.cpp:31:58:\na scoped thread panicked\n"},
      {__LINE__, "long-name", "a-very-long-thr\na-very-long-thread-name\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case at line " << c.line << ": " << c.scenario);
    // Setting the variable to 0 keeps stack frames, which vary by build, out of the report.
    auto r = run_program("thread_reports", ProgramOptions{.args = {c.scenario}, .env = {"VORX_BACKTRACE=0"}});
    EXPECT_TRUE(r.exited);
    // Holds for the rows where main panics too.
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, c.out);
    // Thread ids differ from run to run, so they are masked to TID before comparing.
    EXPECT_EQ(mask_thread_ids(r.err), c.err);
  }
}

}  // namespace
