// The texts of the channel errors: display and debug forms.
#include <gtest/gtest.h>

#include <string>

#include "tests/std/thread/support.hpp"
#include "vorx/fmt.hpp"
#include "vorx/std/sync/mpsc/mpsc.hpp"

namespace {
using namespace vorx;
using sync::mpsc::RecvError;
using sync::mpsc::RecvTimeoutError;
using sync::mpsc::SendError;
using sync::mpsc::TryRecvError;
using sync::mpsc::TrySendError;
using sync::mpsc::TrySendErrorKind;

// Gives the display form first and the debug form second. Both are copied into std::string because
// the formatted results are temporaries that a view would outlive.
template <class E>
std::pair<std::string, std::string> texts(const E& e) {
  return {std::string(std::string_view(vorx::format<"{}">(e))), std::string(std::string_view(vorx::format<"{:?}">(e)))};
}

TEST(ChannelErrors, ReceiveTexts) {
  // The forms are made while the table is built, so rows for unrelated error types can share one
  // plain struct.
  struct Case {
    // Source line of the row, put in the trace because the checks in the loop have the same
    // location for every row.
    int line;
    std::pair<std::string, std::string> got;
    const char* display;
    // For the send errors this shows ".." where the value would stand: the 3 they carry is not
    // printed.
    const char* debug;
  } cases[] = {
      {__LINE__, texts(RecvError{}), "receiving on a closed channel", "RecvError"},
      {__LINE__, texts(TryRecvError(TryRecvError::Empty)), "receiving on an empty channel", "Empty"},
      {__LINE__, texts(TryRecvError(TryRecvError::Disconnected)), "receiving on a closed channel", "Disconnected"},
      {__LINE__, texts(RecvTimeoutError(RecvTimeoutError::Timeout)), "timed out waiting on channel", "Timeout"},
      {__LINE__, texts(RecvTimeoutError(RecvTimeoutError::Disconnected)),
       "channel is empty and sending half is closed", "Disconnected"},
      {__LINE__, texts(SendError<int>(3)), "sending on a closed channel", "SendError { .. }"},
      {__LINE__, texts(TrySendError<int>(TrySendErrorKind::Full, 3)), "sending on a full channel", "Full(..)"},
      {__LINE__, texts(TrySendError<int>(TrySendErrorKind::Disconnected, 3)), "sending on a closed channel",
       "Disconnected(..)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(c.got.first, c.display);
    EXPECT_EQ(c.got.second, c.debug);
  }
}

// The numbers behind the kinds are checked as integers, because reordering the enumerators would
// leave the texts above unchanged.
TEST(ChannelErrors, TagsAndPadding) {
  EXPECT_EQ(static_cast<int>(TryRecvError(TryRecvError::Empty).kind), 0);
  EXPECT_EQ(static_cast<int>(TryRecvError(TryRecvError::Disconnected).kind), 1);
  EXPECT_EQ(static_cast<int>(RecvTimeoutError(RecvTimeoutError::Timeout).kind), 0);
  EXPECT_EQ(static_cast<int>(RecvTimeoutError(RecvTimeoutError::Disconnected).kind), 1);
  // The display form honours width and alignment like any text.
  EXPECT_EQ(std::string_view(vorx::format<"[{:>32}]">(RecvError{})), "[   receiving on a closed channel]");
}

class ChannelUnwrap : public thread_test::QuietPanics {};

// The expected messages are a fixed prefix followed by the debug form of the error, the same forms
// that the table above checks.
TEST_F(ChannelUnwrap, FailedOperationsNameTheirErrors) {
  auto [tx, rx] = sync::mpsc::channel<int>();
  { auto gone = std::move(tx); }
  EXPECT_EQ(thread_test::panic_message([&] { (void)rx.recv().unwrap(); }),
            "called `Result::unwrap()` on an `Err` value: RecvError");
  EXPECT_EQ(thread_test::panic_message([&] { (void)rx.try_recv().unwrap(); }),
            "called `Result::unwrap()` on an `Err` value: Disconnected");
  // srx stays alive and nobody is receiving, so with bound 0 the send fails as Full and not as
  // Disconnected.
  auto [stx, srx] = sync::mpsc::sync_channel<int>(0);
  EXPECT_EQ(thread_test::panic_message([&] { stx.try_send(1).unwrap(); }),
            "called `Result::unwrap()` on an `Err` value: Full(..)");
}

}  // namespace
