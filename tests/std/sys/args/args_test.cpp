// The saved argument count and vector: filled when the library is loaded,
// and again by the runtime start-up with what it was given.
#include "vorx/std/sys/args/args.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/run_program.hpp"

namespace {

using vorx::testing::run_program;

TEST(SavedArgs, ProgramsSeeTheirVectorWithOrWithoutTheStartUp) {
  struct Case {
    int line;
    std::vector<std::string> args;
    std::string out;
  };
  const std::string self = vorx::testing::program_path("saved_args");
  const Case cases[] = {
      {__LINE__, {"no-start", "a b", ""}, "4 of main's vector +0: [" + self + "] [no-start] [a b] []\n"},
      {__LINE__, {"start", "x"}, "3 of main's vector +0: [" + self + "] [start] [x]\n"},
      // Start-up stores what it was handed, over what the loader saved.
      {__LINE__, {"start-shifted", "y", "z"}, "3 of main's vector +1: [start-shifted] [y] [z]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto r = run_program("saved_args", {.args = c.args});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, "");
  }
}

TEST(SavedArgs, TheLoadTimeEntryRunsInAnyExecutableThatHasIt) {
  // This test binary never starts through the runtime. Its main lets the
  // test framework take its own flags out of the vector in place, so only
  // the count and the program's name are sure to be as the loader saw them.
  std::ifstream f("/proc/self/cmdline", std::ios::binary);
  const std::string cmdline((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const auto saved = vorx::sys::args::saved();
  ASSERT_NE(saved.argv, nullptr);
  EXPECT_EQ(saved.argc, static_cast<vorx::isize>(std::count(cmdline.begin(), cmdline.end(), '\0')));
  EXPECT_STREQ(reinterpret_cast<const char*>(saved.argv[0]), cmdline.c_str());
}

}  // namespace
