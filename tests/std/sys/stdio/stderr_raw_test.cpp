/*
 * Runs write_all_fd against a non-blocking pipe owned by the fixture, with write failures supplied
 * by the fault layer or by a descriptor that is really closed. A test writes to fds_[1], checks
 * the result and, while the pipe is open, reads back through fds_[0] what got out. Injected faults
 * live outside the fixture, so TearDown clears them before the next test starts.
 */
#include "vorx/std/sys/stdio/stderr_raw.hpp"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "vorx/std/sys/pal/unix/syscall_fault.hpp"
#include "vorx/std/sys/pal/unix/write_all.hpp"

namespace {

namespace fault = vorx::sys::pal::unix::fault;
using vorx::sys::pal::unix::write_all_fd;

// A pipe whose read end collects what the writer under test wrote.
class WriteAll : public ::testing::Test {
 protected:
  // O_NONBLOCK is what lets drained() finish: the write end stays open in this process, so a
  // blocking read on the empty pipe would never return.
  void SetUp() override { ASSERT_EQ(::pipe2(fds_, O_CLOEXEC | O_NONBLOCK), 0); }
  void TearDown() override {
    fault::clear();
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  std::string drained() {
    std::string out;
    char buf[256];
    // Stops on -1 (EAGAIN, nothing left) as well as on 0.
    for (ssize_t n; (n = ::read(fds_[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
    return out;
  }
  int fds_[2];
};

TEST_F(WriteAll, InterruptedWritesAreRetriedUntilEverythingIsWritten) {
  // Two writes fail with EINTR, so the third is the first to reach the pipe.
  fault::install("write", EINTR, 2);
  EXPECT_TRUE(write_all_fd(fds_[1], "fatal line\n", 11, false).is_ok());
  EXPECT_EQ(fault::injected_count("write"), 2u);
  EXPECT_EQ(drained(), "fatal line\n");
}

// A closed descriptor counts as written only where the caller said so; any
// other failure ends the write with its OS error.
TEST_F(WriteAll, FailuresEndTheWriteWithTheirError) {
  struct Case {
    int line;
    int code;
    bool closed_is_ok;
    vorx::core::Option<vorx::i32> error;
  };
  const Case cases[] = {
      {__LINE__, EBADF, true, vorx::core::None},
      {__LINE__, EBADF, false, vorx::core::Some(EBADF)},
      {__LINE__, EPIPE, true, vorx::core::Some(EPIPE)},
      {__LINE__, EIO, true, vorx::core::Some(EIO)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    fault::ScopedFault f("write", c.code, 1);
    auto r = write_all_fd(fds_[1], "x", 1, c.closed_is_ok);
    // Success becomes None, so one comparison covers both the accepted and the failing rows.
    const vorx::core::Option<vorx::i32> got =
        r.is_err() ? r.error().raw_os_error() : vorx::core::Option<vorx::i32>(vorx::core::None);
    EXPECT_EQ(got, c.error);
    EXPECT_EQ(drained(), "");
  }
}

TEST_F(WriteAll, AReallyClosedDescriptorIsReportedUnlessItMayBe) {
  ::close(fds_[1]);
  EXPECT_TRUE(write_all_fd(fds_[1], "x", 1, true).is_ok());
  auto r = write_all_fd(fds_[1], "x", 1, false);
  ASSERT_TRUE(r.is_err());
  EXPECT_EQ(r.error().raw_os_error(), vorx::core::Some(EBADF));
  // TearDown closes fds_[1] again, so it needs a descriptor that is open.
  fds_[1] = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
}

}  // namespace
