// The shared reading loops: read-to-end with its probe and limits, reading
// until a delimiter, lines, UTF-8 checks and the buffered reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vorx/alloc/io/buf_read.hpp"
#include "vorx/alloc/io/buffered/buf_reader.hpp"
#include "vorx/alloc/io/read.hpp"
#include "vorx/alloc/fmt/format.hpp"
#include "vorx/core/io/messages.hpp"

namespace {

using vorx::u8;
using vorx::usize;
using vorx::Vec;
using vorx::alloc::io::BufReader;
using vorx::alloc::io::default_read_to_end;
using vorx::core::io::ErrorKind;

// Serves `data` and records the size of every read request.
struct ScriptedReader final : vorx::alloc::io::Read {
  std::string data;
  usize pos = 0;
  usize per_call = SIZE_MAX;      // at most this many bytes per read
  int interrupt_every_other = 0;  // > 0: every other call fails with EINTR, this many times
  std::vector<usize> requests;

  explicit ScriptedReader(std::string d) : data(std::move(d)) {}

  vorx::core::io::Result<usize> read(vorx::Slice<u8> buf) override {
    requests.push_back(buf.size());
    if (interrupt_every_other > 0 && requests.size() % 2 == 1) {
      --interrupt_every_other;
      return vorx::core::Err(vorx::core::io::Error(vorx::core::io::ErrorKind::Interrupted));
    }
    usize n = data.size() - pos;
    if (n > buf.size()) n = buf.size();
    if (n > per_call) n = per_call;
    memcpy(buf.data(), data.data() + pos, n);
    pos += n;
    return vorx::core::Ok(n);
  }
};

std::string str(const Vec<u8>& v) { return std::string(reinterpret_cast<const char*>(v.data()), v.size()); }

TEST(ReadToEnd, AnEmptySourceCostsOneProbeAndNoAllocation) {
  ScriptedReader r("");
  Vec<u8> v;
  auto n = default_read_to_end(r, v);
  ASSERT_TRUE(n.is_ok());
  EXPECT_EQ(n.value(), 0u);
  EXPECT_EQ(r.requests, std::vector<usize>{32});
  EXPECT_EQ(v.capacity(), 0u);
}

TEST(ReadToEnd, TheLimitIsLiftedAfterTheFirstReadWithoutAHint) {
  const std::string data(50000, 'q');
  ScriptedReader r(data);
  Vec<u8> v = Vec<u8>::with_capacity(100000);
  auto n = default_read_to_end(r, v);
  ASSERT_TRUE(n.is_ok());
  EXPECT_EQ(n.value(), data.size());
  EXPECT_EQ(str(v), data);
  // Room for the probe: no probe; 8192 first, then all the free space.
  ASSERT_GE(r.requests.size(), 3u);
  EXPECT_EQ(r.requests[0], 8192u);
  EXPECT_EQ(r.requests[1], 100000u - 8192u);
}

TEST(ReadToEnd, AHintSetsTheLimitInWholeDefaultReads) {
  struct Case {
    int line;
    usize hint;
    usize limit;
  };
  const std::vector<Case> cases = {
      {__LINE__, 1, 8192},        // 1025 rounds up to one default read
      {__LINE__, 7168, 8192},     // 8192 exactly
      {__LINE__, 7169, 16384},    // 8193
      {__LINE__, 10000, 16384},   // 11024
      {__LINE__, SIZE_MAX, 8192}, // overflow: the default
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ScriptedReader r(std::string(40000, 'h'));
    Vec<u8> v = Vec<u8>::with_capacity(100000);
    ASSERT_TRUE(default_read_to_end(r, v, vorx::Some(c.hint)).is_ok());
    EXPECT_EQ(v.len(), 40000u);
    // The limit stays for every read.
    for (usize req : r.requests) EXPECT_LE(req, c.limit);
    EXPECT_EQ(r.requests[0], c.limit);
  }
}

TEST(ReadToEnd, GrowsFromAFullVectorAndKeepsEverything) {
  const std::string data(1000, 'g');
  ScriptedReader r(data);
  r.per_call = 100;
  Vec<u8> v;
  v.extend_from_slice(vorx::Slice<const u8>(reinterpret_cast<const u8*>("pre"), 3));
  auto n = default_read_to_end(r, v);
  ASSERT_TRUE(n.is_ok());
  EXPECT_EQ(n.value(), data.size());
  EXPECT_EQ(str(v), "pre" + data);
  // The first read is the 32-byte probe: the vector had less room than that.
  EXPECT_EQ(r.requests[0], 32u);
}

TEST(ReadToEnd, InterruptedReadsAreRetried) {
  ScriptedReader r("hello, interrupted world");
  r.interrupt_every_other = 3;
  Vec<u8> v;
  auto n = default_read_to_end(r, v);
  ASSERT_TRUE(n.is_ok());
  EXPECT_EQ(str(v), "hello, interrupted world");
}

TEST(ReadToString, InvalidUtf8LeavesTheStringAsItWas) {
  ScriptedReader r("ok \xff\xfe bad");
  vorx::String s = vorx::String::from("kept ");
  auto n = r.read_to_string(s);
  ASSERT_TRUE(n.is_err());
  EXPECT_EQ(n.error().kind(), ErrorKind::InvalidData);
  EXPECT_EQ(vorx::format<"{}">(n.error()), "stream did not contain valid UTF-8");
  EXPECT_EQ(std::string_view(s), "kept ");
}

TEST(ReadExact, AnEarlyEndIsUnexpectedEof) {
  ScriptedReader r("abc");
  u8 buf[5];
  auto res = r.read_exact(vorx::Slice<u8>(buf, 5));
  ASSERT_TRUE(res.is_err());
  EXPECT_EQ(res.error().kind(), ErrorKind::UnexpectedEof);
  EXPECT_EQ(vorx::format<"{}">(res.error()), "failed to fill whole buffer");

  ScriptedReader full("abcde");
  full.per_call = 2;
  ASSERT_TRUE(full.read_exact(vorx::Slice<u8>(buf, 5)).is_ok());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 5), "abcde");
}

TEST(BufReader, ReadUntilCrossesBufferRefills) {
  BufReader<ScriptedReader> r(4, ScriptedReader("first line\nsecond\nlast"));
  Vec<u8> v;
  auto n = r.read_until('\n', v);
  ASSERT_TRUE(n.is_ok());
  EXPECT_EQ(n.value(), 11u);
  EXPECT_EQ(str(v), "first line\n");
  v.clear();
  ASSERT_TRUE(r.read_until('\n', v).is_ok());
  EXPECT_EQ(str(v), "second\n");
  v.clear();
  n = r.read_until('\n', v);
  EXPECT_EQ(n.value(), 4u);
  EXPECT_EQ(str(v), "last");
  v.clear();
  EXPECT_EQ(r.read_until('\n', v).value(), 0u);
}

TEST(BufReader, ReadLineRejectsInvalidUtf8) {
  BufReader<ScriptedReader> r(ScriptedReader("good\nb\xc3\x28" "d\nafter\n"));
  vorx::String s;
  ASSERT_EQ(r.read_line(s).value(), 5u);
  EXPECT_EQ(std::string_view(s), "good\n");
  auto bad = r.read_line(s);
  ASSERT_TRUE(bad.is_err());
  EXPECT_EQ(bad.error().kind(), ErrorKind::InvalidData);
  EXPECT_EQ(std::string_view(s), "good\n");
  ASSERT_EQ(r.read_line(s).value(), 6u);
  EXPECT_EQ(std::string_view(s), "good\nafter\n");
}

TEST(BufReader, LargeReadsIntoAnEmptyBufferBypassIt) {
  BufReader<ScriptedReader> r(16, ScriptedReader(std::string(100, 'b')));
  u8 big[64];
  ASSERT_EQ(r.read(vorx::Slice<u8>(big, 64)).value(), 64u);
  EXPECT_EQ(r.get_ref().requests, std::vector<usize>{64});
  u8 small[4];
  ASSERT_EQ(r.read(vorx::Slice<u8>(small, 4)).value(), 4u);
  // A small read fills the buffer with one read of its capacity.
  EXPECT_EQ(r.get_ref().requests, (std::vector<usize>{64, 16}));
  EXPECT_EQ(r.buffer().size(), 12u);
}

TEST(BufReader, ReadToEndTakesTheBufferFirst) {
  BufReader<ScriptedReader> r(8, ScriptedReader("0123456789abcdef"));
  u8 one[1];
  ASSERT_EQ(r.read(vorx::Slice<u8>(one, 1)).value(), 1u);
  Vec<u8> v;
  auto n = r.read_to_end(v);
  ASSERT_TRUE(n.is_ok());
  EXPECT_EQ(n.value(), 15u);
  EXPECT_EQ(str(v), "123456789abcdef");
}

TEST(Lines, StripLineEnds) {
  vorx::alloc::io::Lines<BufReader<ScriptedReader>> lines(BufReader<ScriptedReader>(ScriptedReader("a\r\nb\n\nc")));
  std::vector<std::string> got;
  while (auto l = lines.next()) got.emplace_back(std::string_view(std::move(*l).unwrap()));
  EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "", "c"}));
}

}  // namespace
