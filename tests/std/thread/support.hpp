// Shared pieces of the thread tests: catching a panic quietly and reading
// its message, and the parker's word.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "vorx/std/panic/catch_unwind.hpp"
#include "vorx/std/panic/hook.hpp"
#include "vorx/std/panicking/panic_count.hpp"
#include "vorx/std/sys/sync/futex_thread_parking.hpp"
#include "vorx/std/thread/thread.hpp"

namespace vorx::sys::sync::thread_parking::futex {
struct TestAccess {
  static u32 state(const Parker& p) { return p.state_.load(); }
};
}  // namespace vorx::sys::sync::thread_parking::futex

namespace vorx::thread_test {

// The parker word of `t`.
inline u32 parker_state(const thread::Thread& t) {
  return sys::sync::thread_parking::futex::TestAccess::state(t.parker());
}

// Panics of the code under test are caught and their reports silenced.
class QuietPanics : public ::testing::Test {
 protected:
  void SetUp() override {
    panic::set_hook([](const panic::PanicHookInfo&) {});
  }
  void TearDown() override {
    (void)panic::take_hook();
    EXPECT_FALSE(thread::panicking());
  }
};

// The message of the panic `f` raised; fails the test when it returned.
template <class F>
std::string panic_message(F&& f) {
  auto r = panic::catch_unwind(std::forward<F>(f));
  if (r.is_ok()) {
    ADD_FAILURE() << "expected a panic";
    return {};
  }
  return std::string(std::string_view(panic::payload_as_str(r.error())));
}

}  // namespace vorx::thread_test
