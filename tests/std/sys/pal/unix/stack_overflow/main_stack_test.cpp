// The initial thread's stack bottom, worked out from the mappings text: it
// must agree with the C library's own answer and keep its limits.
#include "vorx/std/sys/pal/unix/stack_overflow/main_stack.hpp"

#include <pthread.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

namespace {

namespace ms = vorx::sys::pal::unix::main_stack;
using vorx::u64;
using vorx::usize;

constexpr usize PAGE = 0x1000;
constexpr u64 INFINITE = ~u64{0};

// Feeds `text` in pieces of `step` bytes, so that lines break anywhere.
vorx::Option<usize> scan(const std::string& text, ms::Snapshot s, usize step) {
  ms::MapsScanner scanner(s);
  for (usize at = 0; at < text.size(); at += step)
    scanner.feed(text.data() + at, std::min(step, text.size() - at));
  return scanner.finish();
}

// gtest runs tests on the initial thread: the only thread whose stack the
// C library finds through the same text.
TEST(MainStack, AgreesWithTheCLibraryOnTheInitialThread) {
  ASSERT_EQ(static_cast<pid_t>(getpid()), static_cast<pid_t>(gettid()));
  pthread_attr_t attr;
  ASSERT_EQ(pthread_getattr_np(pthread_self(), &attr), 0);
  void* addr = nullptr;
  size_t size = 0;
  ASSERT_EQ(pthread_attr_getstack(&attr, &addr, &size), 0);
  pthread_attr_destroy(&attr);

  const vorx::Option<ms::Snapshot> snap = ms::snapshot(static_cast<usize>(sysconf(_SC_PAGESIZE)));
  ASSERT_TRUE(snap.is_some());
  const vorx::Option<usize> lowest = ms::lowest_address(*snap);
  ASSERT_TRUE(lowest.is_some());
  EXPECT_EQ(*lowest, reinterpret_cast<usize>(addr));
}

TEST(MainStack, TheLimitIsCutToWholePagesAndToTheGapBelow) {
  const std::string maps =
      "55d0a0000000-55d0a0001000 r--p 00000000 fe:01 123 /usr/bin/prog\n"
      "7ffd00000000-7ffd00010000 rw-p 00000000 00:00 0 \n"
      "7ffd10000000-7ffd10021000 rw-p 00000000 00:00 0                          [stack]\n"
      "7ffd10100000-7ffd10102000 r-xp 00000000 00:00 0                          [vdso]\n";
  // The top word sits on the page below the stack mapping's last one.
  const usize top = 0x7ffd1001f123;
  const usize stack_end = 0x7ffd10020000;  // just above the top word's page
  struct Case {
    u64 limit;
    usize lowest;
  };
  const Case cases[] = {
      // 8 MiB less the one page above stack_end.
      {8u << 20, stack_end - ((8u << 20) - 0x1000)},
      // Not a whole number of pages: rounded down.
      {(8u << 20) + 0x123, stack_end - ((8u << 20) - 0x1000)},
      // Infinite, or larger than the gap: down to the mapping below.
      {INFINITE, 0x7ffd00010000},
      {u64{1} << 40, 0x7ffd00010000},
  };
  for (const Case& c : cases)
    for (usize step : {usize{1}, usize{7}, usize{64}, maps.size()}) {
      const vorx::Option<usize> got = scan(maps, {top, c.limit, PAGE}, step);
      ASSERT_TRUE(got.is_some()) << c.limit;
      EXPECT_EQ(*got, c.lowest) << "limit " << c.limit << " step " << step;
    }
}

TEST(MainStack, SkipsLinesThatDoNotParseAndFindsNothingWithoutTheTopWord) {
  // A line without addresses is no mapping below the stack.
  const std::string maps =
      "7f0000000000-7f0000001000 rw-p 00000000 00:00 0\n"
      "garbage line\n"
      "7f0000100000-7f0000200000 rw-p 00000000 00:00 0 [stack]\n";
  const vorx::Option<usize> got = scan(maps, {0x7f00001fff00, INFINITE, PAGE}, 5);
  ASSERT_TRUE(got.is_some());
  EXPECT_EQ(*got, usize{0x7f0000001000});
  EXPECT_TRUE(scan(maps, {0x7f0000300000, INFINITE, PAGE}, 5).is_none());
  EXPECT_TRUE(scan("", {0x7f0000300000, INFINITE, PAGE}, 1).is_none());
}

}  // namespace
