// The initial thread's lowest stack address, worked out from the top word,
// the executable's name and the stack limit: it must agree with the C
// library's own answer (which reads the mappings) and keep its limits.
#include "vorx/std/sys/pal/unix/stack_overflow/main_stack.hpp"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

namespace ms = vorx::sys::pal::unix::main_stack;
using vorx::u64;
using vorx::usize;

constexpr usize PAGE = 0x1000;

// gtest runs tests on the initial thread: the only thread whose stack the
// C library finds through the mappings file.
TEST(MainStack, AgreesWithTheCLibraryOnTheInitialThread) {
  ASSERT_EQ(static_cast<pid_t>(getpid()), static_cast<pid_t>(gettid()));
  pthread_attr_t attr;
  ASSERT_EQ(pthread_getattr_np(pthread_self(), &attr), 0);
  void* addr = nullptr;
  size_t size = 0;
  ASSERT_EQ(pthread_attr_getstack(&attr, &addr, &size), 0);
  pthread_attr_destroy(&attr);

  const ms::Snapshot snap = ms::snapshot(static_cast<usize>(sysconf(_SC_PAGESIZE)));
  const vorx::Option<usize> lowest = ms::lowest_address(snap);
  ASSERT_TRUE(lowest.is_some());
  EXPECT_EQ(*lowest, reinterpret_cast<usize>(addr));
}

TEST(MainStack, TheLimitCountsWholePagesDownFromTheEndOfTheName) {
  // The top word sits a little below the mapping's end; the name and its
  // NUL end one word below the end, a page boundary.
  const usize top = 0x7ffd1001f123;
  const usize end = 0x7ffd10021000;
  struct Case {
    int line;
    usize execfn;
    usize len;
    u64 limit;
    vorx::Option<usize> lowest;
  };
  const Case cases[] = {
      {__LINE__, end - 8 - 1 - 0x20, 0x20, 8u << 20, vorx::core::Some(end - (8u << 20))},
      // Not a whole number of pages: rounded down.
      {__LINE__, end - 8 - 1 - 0x20, 0x20, (8u << 20) + 0x123, vorx::core::Some(end - (8u << 20))},
      // A name shortened in place still ends on the same page.
      {__LINE__, end - 8 - 1 - 0x20, 0x3, 8u << 20, vorx::core::Some(end - (8u << 20))},
      // A long name across a page boundary.
      {__LINE__, end - 8 - 1 - 0x1800, 0x1800, 8u << 20, vorx::core::Some(end - (8u << 20))},
      // The smallest stack that leaves a guard page below.
      {__LINE__, end - 8 - 1 - 0x20, 0x20, end - PAGE, vorx::core::Some(PAGE)},
      // No bound: infinite, or no room for a guard page below.
      {__LINE__, end - 8 - 1 - 0x20, 0x20, RLIM_INFINITY, vorx::core::None},
      {__LINE__, end - 8 - 1 - 0x20, 0x20, end, vorx::core::None},
      {__LINE__, end - 8 - 1 - 0x20, 0x20, u64{1} << 60, vorx::core::None},
      // A name that is not above the top word is not the stack's.
      {__LINE__, top, 0x20, 8u << 20, vorx::core::None},
      {__LINE__, 0, 0, 8u << 20, vorx::core::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const vorx::Option<usize> got = ms::lowest_address(ms::Reading{top, c.execfn, c.len, c.limit, PAGE});
    ASSERT_EQ(got.is_some(), c.lowest.is_some());
    if (got.is_some()) {
      EXPECT_EQ(*got, *c.lowest);
    }
  }
  // Without a page size there is nothing to count in.
  EXPECT_TRUE(ms::lowest_address(ms::Reading{top, end - 0x29, 0x20, 8u << 20, 0}).is_none());
}

// The limit is the one in force when the fault arrives.
TEST(MainStack, TheLimitIsReadWhenAsked) {
  const ms::Snapshot snap = ms::snapshot(static_cast<usize>(sysconf(_SC_PAGESIZE)));
  const vorx::Option<usize> before = ms::lowest_address(snap);
  ASSERT_TRUE(before.is_some());
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_STACK, &saved), 0);
  ASSERT_NE(saved.rlim_cur, RLIM_INFINITY);
  struct rlimit lower = saved;
  lower.rlim_cur = saved.rlim_cur / 2;
  ASSERT_EQ(setrlimit(RLIMIT_STACK, &lower), 0);
  const vorx::Option<usize> after = ms::lowest_address(snap);
  struct rlimit none = saved;
  none.rlim_cur = RLIM_INFINITY;
  const bool can_lift = saved.rlim_max == RLIM_INFINITY;
  if (can_lift) {
    EXPECT_EQ(setrlimit(RLIMIT_STACK, &none), 0);
  }
  const vorx::Option<usize> infinite = ms::lowest_address(snap);
  ASSERT_EQ(setrlimit(RLIMIT_STACK, &saved), 0);
  ASSERT_TRUE(after.is_some());
  EXPECT_EQ(*after - *before, (saved.rlim_cur & ~(snap.page - 1)) - (lower.rlim_cur & ~(snap.page - 1)));
  if (can_lift) {
    EXPECT_TRUE(infinite.is_none());
  }
}

}  // namespace
