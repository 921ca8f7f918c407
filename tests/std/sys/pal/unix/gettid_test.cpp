/*
 * Compares the wrapper's thread number with the raw system call, on two threads and under an
 * injected failure.
 */
#include "vorx/std/sys/pal/unix/gettid.hpp"

#include <errno.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

#include "vorx/std/sys/pal/unix/syscall_fault.hpp"

namespace {

namespace pal = vorx::sys::pal::unix;

TEST(Gettid, IsTheKernelsNumberOfTheCallingThread) {
  EXPECT_EQ(pal::gettid(), vorx::u64(::syscall(SYS_gettid)));
  vorx::u64 other = 0;
  // The join makes the plain variable readable here without a race.
  std::thread([&] { other = pal::gettid(); }).join();
  EXPECT_NE(other, pal::gettid());
  EXPECT_NE(other, 0u);
}

TEST(Gettid, AFailedCallReadsAsNoNumber) {
  // A count of 1 fails the first call only, so the second shows that the 0 was not remembered.
  pal::fault::ScopedFault f("gettid", ENOSYS, 1);
  EXPECT_EQ(pal::gettid(), 0u);
  EXPECT_EQ(pal::gettid(), vorx::u64(::syscall(SYS_gettid)));
}

}  // namespace
