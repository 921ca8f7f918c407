// A program without a C++ runtime starts without the platform unwinder; its
// first panic loads it, and the panic is caught as usual.
#include <gtest/gtest.h>

#include "tests/support/run_program.hpp"

namespace {

TEST(LazyUnwinder, FirstPanicLoadsTheUnwinder) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer runtime loads the unwinder at start-up itself";
#endif
  auto r = vorx::testing::run_program("no_cxx_runtime", {.env = {"VORX_BACKTRACE=0"}});
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out,
            "unwinder loaded at start: no\n"
            "caught: boom 7\n"
            "unwinder loaded after the panic: yes\n");
  EXPECT_EQ(vorx::testing::mask_thread_ids(r.err),
            "\nthread 'main' (TID) panicked at tests/programs/no_cxx_runtime.cpp:26:72:\nboom 7\n"
            "note: run with `VORX_BACKTRACE=1` environment variable to display a backtrace\n");
}

}  // namespace
