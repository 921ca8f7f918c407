/*
 * Runs small calls through the wrappers that turn a return value or errno into a result, and makes
 * chosen calls fail on demand. The name given to a wrapper is what an installed fault is matched
 * against, so it need not name a real function. Faults are shared state that outlives a call, so
 * the fixture clears them after each test.
 */
#include "vorx/std/sys/pal/unix/cvt.hpp"

#include <errno.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace unix = vorx::sys::pal::unix;
namespace fault = vorx::sys::pal::unix::fault;

class Cvt : public ::testing::Test {
 protected:
  void TearDown() override { fault::clear(); }
};

TEST_F(Cvt, ValueAndErrnoOfARealCall) {
  auto ok = unix::cvt("getpid", [] { return ::getpid(); });
  ASSERT_TRUE(ok.is_ok());
  EXPECT_EQ(*ok, ::getpid());

  // Descriptor -1 is never open, so this fails with EBADF every time.
  auto bad = unix::cvt("close", [] { return ::close(-1); });
  ASSERT_TRUE(bad.is_err());
  EXPECT_EQ(bad.error().raw_os_error(), vorx::core::Some(EBADF));
}

TEST_F(Cvt, InjectedFaultFailsOnlyTheNamedCallAndOnlyAsOftenAsAsked) {
  fault::install("getpid", ENOSYS, 2);
  int real_calls = 0;
  auto call = [&] { ++real_calls; return ::getpid(); };
  EXPECT_EQ(unix::cvt("getppid", [] { return ::getppid(); }).is_ok(), true);
  EXPECT_EQ(unix::cvt("getpid", call).error().raw_os_error(), vorx::core::Some(ENOSYS));
  EXPECT_EQ(unix::cvt("getpid", call).error().raw_os_error(), vorx::core::Some(ENOSYS));
  EXPECT_TRUE(unix::cvt("getpid", call).is_ok());
  // Three calls were made by this name, but the two injected failures never ran the closure.
  EXPECT_EQ(real_calls, 1);
  EXPECT_EQ(fault::injected_count("getpid"), 2u);
  // The flag drops by itself when the last of the two faults is used up, without a clear.
  EXPECT_FALSE(fault::ACTIVE.load());
}

TEST_F(Cvt, RetryingFormSeesInjectedInterruptionsAndGoesOn) {
  fault::install("getpid", EINTR, 3);
  // Three interruptions are swallowed and the fourth attempt makes the real call.
  auto r = unix::cvt_r("getpid", [] { return ::getpid(); });
  ASSERT_TRUE(r.is_ok());
  EXPECT_EQ(fault::injected_count("getpid"), 3u);
  // The single-shot form hands the interruption back.
  fault::install("getpid", EINTR, 1);
  EXPECT_EQ(unix::cvt("getpid", [] { return ::getpid(); }).error().raw_os_error(), vorx::core::Some(EINTR));
}

TEST_F(Cvt, ErrorNumberCallsAndScopedFaults) {
  // This form takes the returned number itself as the error, with 0 for success, and does not look
  // at errno.
  EXPECT_TRUE(unix::cvt_nz("zero", [] { return 0; }).is_ok());
  EXPECT_EQ(unix::cvt_nz("eagain", [] { return EAGAIN; }).error().raw_os_error(), vorx::core::Some(EAGAIN));
  {
    // With no count given, the fault hits every matching call until the scope ends.
    fault::ScopedFault f("zero", EPERM);
    EXPECT_EQ(unix::cvt_nz("zero", [] { return 0; }).error().raw_os_error(), vorx::core::Some(EPERM));
    EXPECT_EQ(unix::cvt_nz("zero", [] { return 0; }).error().raw_os_error(), vorx::core::Some(EPERM));
  }
  EXPECT_TRUE(unix::cvt_nz("zero", [] { return 0; }).is_ok());
}

}  // namespace
