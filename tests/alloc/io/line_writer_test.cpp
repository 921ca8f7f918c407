// The line rules of LineWriter, checked by the exact write calls that reach
// the inner writer.
#include "vorx/alloc/io/buffered/line_writer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/alloc/io/recording_sink.hpp"

namespace {

using vorx::usize;
using vorx::alloc::io::IoSlice;
using vorx::alloc::io::LineWriter;
using vorx::testing::bytes;
using vorx::testing::contents;
using vorx::testing::RecordingSink;

enum class Op { Write, WriteAll, WriteVectored, Flush };

struct Step {
  Op op;
  std::vector<std::string> data;  // one piece, or the slices of a vectored write
  usize returns;                  // bytes reported (write, write_vectored)
};

struct Case {
  int line;
  usize capacity;
  usize per_call;
  std::vector<Step> steps;
  std::vector<std::string> calls;  // what the inner writer was offered, call by call
  std::string buffered;            // left in the buffer at the end
};

std::string repeat(char c, usize n) { return std::string(n, c); }

void run_step(LineWriter<RecordingSink>& w, const Step& s) {
  switch (s.op) {
    case Op::Write: {
      auto r = w.write(bytes(s.data[0]));
      ASSERT_TRUE(r.is_ok());
      EXPECT_EQ(r.value(), s.returns);
      break;
    }
    case Op::WriteAll: ASSERT_TRUE(w.write_all(bytes(s.data[0])).is_ok()); break;
    case Op::WriteVectored: {
      std::vector<IoSlice> slices;
      for (const auto& d : s.data) slices.emplace_back(bytes(d));
      auto r = w.write_vectored(vorx::Slice<const IoSlice>(slices.data(), slices.size()));
      ASSERT_TRUE(r.is_ok());
      EXPECT_EQ(r.value(), s.returns);
      break;
    }
    case Op::Flush: ASSERT_TRUE(w.flush().is_ok()); break;
  }
}

TEST(LineWriter, WriteCallsFollowTheLineRules) {
  const std::string k1024 = repeat('x', 1024);
  const std::vector<Case> cases = {
      // a\nb: the line goes out at once, b waits.
      {__LINE__, 1024, SIZE_MAX, {{Op::Write, {"a\nb"}, 3}}, {"a\n"}, "b"},
      // c joins b; a lone newline through write_all completes the line in one call.
      {__LINE__, 1024, SIZE_MAX,
       {{Op::Write, {"a\nb"}, 3}, {Op::Write, {"c"}, 1}, {Op::WriteAll, {"\n"}, 0}},
       {"a\n", "bc\n"}, ""},
      // The same newline through write: the buffer first, then the newline alone.
      {__LINE__, 1024, SIZE_MAX,
       {{Op::Write, {"a\nb"}, 3}, {Op::Write, {"c"}, 1}, {Op::Write, {"\n"}, 1}},
       {"a\n", "bc", "\n"}, ""},
      // No newline and at least the capacity into an empty buffer: straight through.
      {__LINE__, 1024, SIZE_MAX, {{Op::Write, {k1024}, 1024}}, {k1024}, ""},
      {__LINE__, 1024, SIZE_MAX, {{Op::Write, {repeat('x', 1023)}, 1023}}, {}, repeat('x', 1023)},
      // A tail of at least the capacity after the lines is not taken.
      {__LINE__, 1024, SIZE_MAX, {{Op::Write, {"a\n" + k1024}, 2}}, {"a\n"}, ""},
      {__LINE__, 1024, SIZE_MAX, {{Op::Write, {"a\n" + repeat('x', 1023)}, 1025}}, {"a\n"}, repeat('x', 1023)},
      // Short write of the lines: the unwritten rest of them is buffered.
      {__LINE__, 1024, 1, {{Op::Write, {"ab\nc"}, 3}}, {"ab\n"}, "b\n"},
      // ... and a buffer ending in a newline goes out before newline-free text.
      {__LINE__, 1024, 1,
       {{Op::Write, {"ab\n"}, 3}, {Op::Write, {"x"}, 1}},
       {"ab\n", "b\n", "\n"}, "x"},
      // Unwritten lines longer than the buffer: a buffer's worth, cut after its last newline.
      {__LINE__, 8, 2, {{Op::Write, {"abc\ndefghijkl\nm"}, 4}}, {"abc\ndefghijkl\n"}, "c\n"},
      // ... or all of it when that part has no newline.
      {__LINE__, 8, 2, {{Op::Write, {"abcdefghij\nk"}, 10}}, {"abcdefghij\n"}, "cdefghij"},
      // write_all with an empty buffer: the lines straight through, the tail buffered.
      {__LINE__, 1024, SIZE_MAX, {{Op::WriteAll, {"one\ntwo\nthr"}, 0}}, {"one\ntwo\n"}, "thr"},
      // write_all with a non-empty buffer: lines appended, then one flush.
      {__LINE__, 1024, SIZE_MAX,
       {{Op::Write, {"x"}, 1}, {Op::WriteAll, {"y\nz"}, 0}},
       {"xy\n"}, "z"},
      // Vectored: the slices up to the last newline in one call, the rest buffered.
      {__LINE__, 1024, SIZE_MAX, {{Op::WriteVectored, {"a", "b\nc", "d"}, 5}}, {"ab\nc"}, "d"},
      // A partial vectored write of the lines returns at once and buffers nothing.
      {__LINE__, 1024, 2, {{Op::WriteVectored, {"a", "b\nc", "d"}, 2}}, {"ab\nc"}, ""},
      // No newline in any slice: buffered.
      {__LINE__, 1024, SIZE_MAX, {{Op::WriteVectored, {"a", "b"}, 2}}, {}, "ab"},
      // A buffer ending in a newline is written before newline-free slices.
      {__LINE__, 1024, 1,
       {{Op::Write, {"ab\n"}, 3}, {Op::WriteVectored, {"c"}, 1}},
       {"ab\n", "b\n", "\n"}, "c"},
      {__LINE__, 1024, SIZE_MAX, {{Op::Write, {"a"}, 1}, {Op::Flush, {}, 0}}, {"a"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    LineWriter<RecordingSink> w(c.capacity, RecordingSink{});
    w.get_mut().per_call = c.per_call;
    for (const Step& s : c.steps) run_step(w, s);
    EXPECT_EQ(w.get_ref().calls, c.calls);
    EXPECT_EQ(contents(w.buffered().buffer()), c.buffered);
  }
}

TEST(LineWriter, AWriteOfZeroBuffersNothing) {
  LineWriter<RecordingSink> w(1024, RecordingSink{});
  w.get_mut().per_call = 0;
  auto r = w.write(bytes("abc\ndef"));
  ASSERT_TRUE(r.is_ok());
  EXPECT_EQ(r.value(), 0u);
  EXPECT_TRUE(w.buffered().buffer().is_empty());
}

TEST(LineWriter, VectoredWritesLookAtTheFirst1024SlicesOnly) {
  // 1024 one-byte slices without a newline, then one with: the newline is
  // beyond the window, so the window is a plain buffered write, which is
  // exactly the capacity and therefore goes through in one call.
  std::vector<std::string> data(1024, "x");
  data.push_back("\n");
  std::vector<IoSlice> slices;
  for (const auto& d : data) slices.emplace_back(bytes(d));
  LineWriter<RecordingSink> w(1024, RecordingSink{});
  auto r = w.write_vectored(vorx::Slice<const IoSlice>(slices.data(), slices.size()));
  ASSERT_TRUE(r.is_ok());
  EXPECT_EQ(r.value(), 1024u);
  ASSERT_EQ(w.get_ref().calls.size(), 1u);
  EXPECT_EQ(w.get_ref().calls[0], repeat('x', 1024));
}

TEST(LineWriter, AnErrorOfTheLineWriteEndsTheCall) {
  LineWriter<RecordingSink> w(1024, RecordingSink{});
  w.get_mut().fail_after = 0;
  auto r = w.write(bytes("a\nb"));
  ASSERT_TRUE(r.is_err());
  EXPECT_EQ(r.error().raw_os_error(), vorx::Some(EIO));
  EXPECT_TRUE(w.buffered().buffer().is_empty());
}

}  // namespace
