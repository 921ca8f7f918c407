// What a panic allocates: nothing before the hook for a static message, one
// String for a formatted one, and then only the payload's box and the
// exception object. Counted by wrapping the C allocator for this thread.
#include <gtest/gtest.h>

#include <stddef.h>

#include "vorx/core/panicking/panicking.hpp"
#include "vorx/fmt.hpp"
#include "vorx/std/panic/catch_unwind.hpp"
#include "vorx/std/panic/hook.hpp"

#include "tests/support/counting_allocator.hpp"

namespace {

using namespace vorx;

int g_at_hook = -1;

class PanicAllocations : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!VORX_COUNTING_ALLOCATIONS) GTEST_SKIP() << "the sanitizer owns the allocator";
    panic::set_hook([](const panic::PanicHookInfo& info) {
      g_at_hook = t_allocations;
      // The hook's view of a formatted message is its String.
      (void)info.payload_as_str();
    });
  }
  void TearDown() override {
    if (VORX_COUNTING_ALLOCATIONS) (void)panic::take_hook();
  }

  // Allocations from the start of `raise` to the hook, and in all until the
  // panic is caught (the payload is released after counting stops).
  template <class F>
  static std::pair<int, int> count(F raise) {
    t_allocations = 0;
    g_at_hook = -1;
    t_counting = true;
    auto r = panic::catch_unwind(raise);
    t_counting = false;
    EXPECT_TRUE(r.is_err());
    return {g_at_hook, t_allocations};
  }
};

TEST_F(PanicAllocations, StaticMessage) {
  auto [at_hook, total] = count([] { core::panicking::panic("static", core::panicking::Location::caller()); });
  EXPECT_EQ(at_hook, 0);
  EXPECT_EQ(total, 2);  // the box of the text and the exception object
}

TEST_F(PanicAllocations, FormattedMessageIsFormattedOnce) {
  auto [at_hook, total] = count([] {
    core::panicking::panic_fmt(vorx::format_args<"value {}">(42), core::panicking::Location::caller());
  });
  EXPECT_EQ(at_hook, 1);  // the String, made for the hook
  EXPECT_EQ(total, 3);    // and the box it moves into, and the exception object
}

}  // namespace
