// The default write loops and the formatted-write adapter.
#include "vorx/alloc/io/write.hpp"

#include <gtest/gtest.h>

#include "tests/alloc/io/recording_sink.hpp"
#include "vorx/alloc/fmt/format.hpp"
#include "vorx/core/io/messages.hpp"
#include "vorx/std/panic/catch_unwind.hpp"

namespace {

using vorx::usize;
using vorx::alloc::io::IoSlice;
using vorx::testing::bytes;
using vorx::testing::RecordingSink;

// A Display that fails although its sink did not.
struct Refuses {};

}  // namespace

// Specialised here, between the two unnamed-namespace blocks, because a specialisation must be
// declared in a namespace that encloses the primary template.
template <>
struct vorx::core::fmt::Display<Refuses> {
  static vorx::core::fmt::Result fmt(const Refuses&, vorx::core::fmt::Formatter&) {
    return vorx::core::Err(vorx::core::fmt::Error{});
  }
};

namespace {

TEST(WriteAll, LoopsOverShortWritesAndStopsAtZero) {
  RecordingSink s;
  s.per_call = 3;
  ASSERT_TRUE(s.write_all(bytes("abcdefgh")).is_ok());
  // With three bytes taken per call, the offers shrink from 8 to 5 to 2 bytes. The last is shorter
  // than per_call, is taken whole and ends the loop.
  EXPECT_EQ(s.calls, (std::vector<std::string>{"abcdefgh", "defgh", "gh"}));

  RecordingSink zero;
  // A sink that accepts nothing yet reports success would keep the loop running forever, so
  // write_all turns a count of zero into an error.
  zero.per_call = 0;
  auto r = zero.write_all(bytes("x"));
  ASSERT_TRUE(r.is_err());
  EXPECT_EQ(r.error().kind(), vorx::core::io::ErrorKind::WriteZero);
  EXPECT_EQ(vorx::format<"{}">(r.error()), "failed to write whole buffer");
}

TEST(WriteAllVectored, AdvancesAcrossSlices) {
  RecordingSink s;
  s.per_call = 4;
  std::vector<std::string> parts = {"", "ab", "cde", "", "fghij"};
  std::vector<IoSlice> slices;
  // Bound by reference because bytes() points into the string; a per-iteration copy would be gone
  // before the write.
  for (const auto& p : parts) slices.emplace_back(bytes(p));
  ASSERT_TRUE(s.write_all_vectored(vorx::Slice<IoSlice>(slices.data(), slices.size())).is_ok());
  EXPECT_EQ(s.accepted, "abcdefghij");
  // Each call is offered what is left, from the first unwritten byte on.
  EXPECT_EQ(s.calls, (std::vector<std::string>{"abcdefghij", "efghij", "ij"}));
}

TEST(WriteFmt, RendersThroughWriteAll) {
  RecordingSink s;
  ASSERT_TRUE(vorx::write<"{} and {:>4}|">(s, 12, "ab").is_ok());
  // Three spaces: one from the literal text, two from padding "ab" to width 4.
  EXPECT_EQ(s.accepted, "12 and   ab|");
}

// A writer that renders formatted text its own way.
struct OwnFormatting final : vorx::alloc::io::Write {
  int formatted = 0;
  vorx::core::io::Result<usize> write(vorx::Slice<const vorx::u8> b) override { return vorx::core::Ok(b.size()); }
  vorx::core::io::Result<void> flush() override { return vorx::core::Ok(); }
  vorx::core::io::Result<void> write_fmt(const vorx::core::fmt::Arguments&) override {
    ++formatted;
    return vorx::core::Ok();
  }
};

TEST(WriteFmt, GoesThroughTheWritersOwnFormattingBehindAReference) {
  OwnFormatting own;
  // Calling through the base reference shows that the override is reached by virtual dispatch. It
  // writes nothing, so the counter is the evidence.
  vorx::alloc::io::Write& any = own;
  ASSERT_TRUE(vorx::write<"{}">(any, 1).is_ok());
  EXPECT_EQ(own.formatted, 1);
}

TEST(WriteFmt, TheSinkErrorIsReturned) {
  RecordingSink s;
  // The write of "1" succeeds and the next one fails, so the result must carry the sink's errno
  // and "3" never arrives.
  s.fail_after = 1;
  s.fail_errno = ENOSPC;
  auto r = vorx::write<"{}{}{}">(s, 1, 2, 3);
  ASSERT_TRUE(r.is_err());
  EXPECT_EQ(r.error().raw_os_error(), vorx::Some(ENOSPC));
  EXPECT_EQ(s.accepted, "1");
}

TEST(WriteFmt, AFormattingErrorWithoutASinkErrorPanics) {
  RecordingSink s;
  // The sink takes "x" without trouble, then Refuses fails, which leaves no sink error for
  // write_fmt to return.
  auto r = vorx::panic::catch_unwind([&] { (void)vorx::write<"x{}">(s, Refuses{}); });
  ASSERT_TRUE(r.is_err());
  EXPECT_EQ(vorx::panic::payload_as_str(r.error()),
            "a formatting trait implementation returned an error when the underlying stream did not");
}

}  // namespace
