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
#include "tests/support/panic_message.hpp"

namespace {

using vorx::u8;
using vorx::usize;
using vorx::Vec;
using vorx::alloc::io::BorrowedBuf;
using vorx::alloc::io::BorrowedCursor;
using vorx::alloc::io::BufReader;
using vorx::alloc::io::default_read_to_end;
using vorx::core::io::ErrorKind;

// Serves `data` and records the size of every read request.
struct ScriptedReader final : vorx::alloc::io::Read {
  std::string data;
  // Offset of the next byte to serve; it never passes data.size().
  usize pos = 0;
  usize per_call = SIZE_MAX;      // at most this many bytes per read
  int interrupt_every_other = 0;  // > 0: every other call fails with EINTR, this many times
  // Filled before the interruption check, so failed calls are counted as well.
  std::vector<usize> requests;

  explicit ScriptedReader(std::string d) : data(std::move(d)) {}

  vorx::core::io::Result<usize> read(vorx::Slice<u8> buf) override {
    requests.push_back(buf.size());
    // The request is already recorded, so the size is 1 on the first call: calls 1, 3, 5 and so on
    // fail until the counter reaches 0.
    if (interrupt_every_other > 0 && requests.size() % 2 == 1) {
      --interrupt_every_other;
      return vorx::core::Err(vorx::core::io::Error(vorx::core::io::ErrorKind::Interrupted));
    }
    // Serves the smallest of what is left, the room offered and per_call. Once the data is used up
    // this is 0, which the reading loops take as the end.
    usize n = data.size() - pos;
    if (n > buf.size()) n = buf.size();
    if (n > per_call) n = per_call;
    memcpy(buf.data(), data.data() + pos, n);
    pos += n;
    return vorx::core::Ok(n);
  }
};

// The length is passed along, so zero bytes inside the data survive the conversion.
std::string str(const Vec<u8>& v) { return std::string(reinterpret_cast<const char*>(v.data()), v.size()); }
std::string str(vorx::Slice<const u8> s) { return std::string(reinterpret_cast<const char*>(s.data()), s.size()); }

// A non-zero filler, so that a test can tell whether the space was zeroed.
constexpr u8 GARBAGE = 0xAA;

// Writes straight into the space it is lent, as a descriptor read does,
// and records how much of it was initialised and how much room there was.
struct DirectReader final : vorx::alloc::io::Read {
  std::string data;
  usize pos = 0;
  std::vector<std::pair<usize, usize>> calls;  // (initialised, capacity)

  explicit DirectReader(std::string d) : data(std::move(d)) {}

  // Reports a failure, then returns 0 so that a calling loop sees the end and stops.
  vorx::core::io::Result<usize> read(vorx::Slice<u8>) override {
    ADD_FAILURE() << "read_buf must not fall back to read";
    return vorx::core::Ok(usize{0});
  }
  vorx::core::io::Result<void> read_buf(BorrowedCursor cursor) override {
    // Recorded before the copy, so the pair describes the space as it was lent.
    calls.emplace_back(cursor.init_ref().size(), cursor.capacity());
    usize n = data.size() - pos;
    if (n > cursor.capacity()) n = cursor.capacity();
    memcpy(cursor.as_mut().data(), data.data() + pos, n);
    // Must follow the copy: advancing declares these n bytes filled, and therefore initialised.
    cursor.advance(n);
    pos += n;
    return vorx::core::Ok();
  }
};

TEST(ReadToEnd, AnEmptySourceCostsOneProbeAndNoAllocation) {
  ScriptedReader r("");
  Vec<u8> v;
  auto n = default_read_to_end(r, v);
  ASSERT_TRUE(n.is_ok());
  EXPECT_EQ(n.value(), 0u);
  // With no capacity in the vector, the loop first tries a 32-byte read outside it. That read
  // returns 0, so the vector never has to allocate.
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
  // The first read filled its whole request, so the second is offered all 91808 free bytes. It
  // gets the remaining 41808, and a further read returning 0 ends the loop.
  EXPECT_EQ(r.requests[1], 100000u - 8192u);
}

TEST(ReadToEnd, AHintSetsTheLimitInWholeDefaultReads) {
  struct Case {
    int line;
    usize hint;
    usize limit;
  };
  // The limit is the hint plus 1024, rounded up to a multiple of 8192. For 7169 the sum is 8193,
  // which needs two default reads, 16384. For SIZE_MAX the addition itself would overflow.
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
    // Even after all 40000 bytes there are 60000 free, so the limit, not the room, decides the
    // size of each request.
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
  // The count covers only the bytes added, 1000, and not the three that were there before.
  EXPECT_EQ(n.value(), data.size());
  EXPECT_EQ(str(v), "pre" + data);
  // The first read is the 32-byte probe: the vector had less room than that.
  EXPECT_EQ(r.requests[0], 32u);
}

TEST(ReadToEnd, InterruptedReadsAreRetried) {
  ScriptedReader r("hello, interrupted world");
  // Calls 1 and 3 fail, so both the first read and a later one have to be repeated without losing
  // or duplicating data.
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
  // The new text is taken whole or not at all: even the valid "ok " before the bad bytes is
  // dropped.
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
  // Five bytes at two per call need three reads, 2 + 2 + 1, so a short read must not end the loop.
  full.per_call = 2;
  ASSERT_TRUE(full.read_exact(vorx::Slice<u8>(buf, 5)).is_ok());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 5), "abcde");
}

TEST(ReadBuf, TheDefaultInitialisesTheSpaceOnceAndCallsRead) {
  u8 storage[16];
  memset(storage, GARBAGE, sizeof storage);
  // Although the array has contents, the buffer is told that none of it is initialised, so the
  // default read_buf has to zero it before lending it to read().
  BorrowedBuf buf = BorrowedBuf::uninit(vorx::Slice<u8>(storage, sizeof storage));
  ScriptedReader r("hello");
  ASSERT_TRUE(r.read_buf(buf.unfilled()).is_ok());
  EXPECT_EQ(str(buf.filled()), "hello");
  EXPECT_EQ(r.requests, std::vector<usize>{16});
  // The rest was zeroed before read() saw it, and is known to be now.
  EXPECT_EQ(buf.init_len(), 16u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(storage + 5), 11), std::string(11, '\0'));

  // Reused: nothing is zeroed again, and the read goes on from the filled end.
  memset(storage + 5, GARBAGE, 11);
  // Clearing resets the filled length but keeps the record that all 16 bytes are initialised.
  buf.clear();
  ScriptedReader more("0123456789abcdefXYZ");
  more.per_call = 4;
  ASSERT_TRUE(more.read_buf(buf.unfilled()).is_ok());
  ASSERT_TRUE(more.read_buf(buf.unfilled()).is_ok());
  EXPECT_EQ(str(buf.filled()), "01234567");
  // Still the filler: the second round did not zero the space again, and the reads stopped at byte
  // 8.
  EXPECT_EQ(storage[8], GARBAGE);
  // The second request is 12 because the first read had filled 4 of the 16 bytes.
  EXPECT_EQ(more.requests, (std::vector<usize>{16, 12}));
}

TEST(ReadBuf, AReaderClaimingMoreThanItWasLentPanics) {
  struct Liar final : vorx::alloc::io::Read {
    // Claims 5 bytes for the 4 it was lent, without writing any.
    vorx::core::io::Result<usize> read(vorx::Slice<u8> b) override { return vorx::core::Ok(b.size() + 1); }
  } liar;
  u8 storage[4];
  BorrowedBuf buf = BorrowedBuf::uninit(vorx::Slice<u8>(storage, sizeof storage));
  EXPECT_EQ(vorx::testing::panic_message([&] { (void)liar.read_buf(buf.unfilled()); }),
            "BorrowedCursor::advance beyond the capacity");
  // The check comes before the filled length changes, so the buffer stays empty after the panic.
  EXPECT_EQ(buf.len(), 0u);
}

TEST(ReadBufExact, FillsTheCursorOrReportsTheEarlyEnd) {
  struct Case {
    int line;
    std::string data;
    usize per_call;
    int interrupts;
    usize want;
    bool ok;
    std::string filled;
    // Interrupted calls and the final read of 0 count too. For 7 bytes at 3 per call with two
    // interruptions, calls 1 and 3 fail and calls 2, 4 and 5 bring 3 + 3 + 1, so 5 calls. For
    // "abc" at 2 per call the reads are 2, 1 and 0, so 3 calls.
    usize calls;  // read() calls made
  };
  const Case cases[] = {
      {__LINE__, "abcdefgh", SIZE_MAX, 0, 8, true, "abcdefgh", 1},
      {__LINE__, "abcdefgh", 3, 0, 8, true, "abcdefgh", 3},  // short reads add up
      {__LINE__, "abcdefgh", 3, 2, 7, true, "abcdefg", 5},   // interruptions are retried
      {__LINE__, "abc", 2, 0, 5, false, "abc", 3},           // what came stays filled
      {__LINE__, "", SIZE_MAX, 1, 1, false, "", 2},
      {__LINE__, "abc", SIZE_MAX, 0, 0, true, "", 0},  // no room: no read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ScriptedReader r(c.data);
    r.per_call = c.per_call;
    r.interrupt_every_other = c.interrupts;
    u8 storage[16];
    // The buffer covers only the first want bytes, so the cursor's capacity is exactly the amount
    // to be read. A want of 0 is full from the start.
    BorrowedBuf buf = BorrowedBuf::uninit(vorx::Slice<u8>(storage, c.want));
    auto res = r.read_buf_exact(buf.unfilled());
    ASSERT_EQ(res.is_ok(), c.ok);
    if (!c.ok) {
      EXPECT_EQ(res.error().kind(), ErrorKind::UnexpectedEof);
      EXPECT_EQ(vorx::format<"{}">(res.error()), "failed to fill whole buffer");
    }
    EXPECT_EQ(str(buf.filled()), c.filled);
    EXPECT_EQ(r.requests.size(), c.calls);
    EXPECT_LE(buf.init_len(), buf.capacity());
  }
}

TEST(ReadBufExact, AnErrorOtherThanInterruptedEndsTheLoop) {
  struct Failing final : vorx::alloc::io::Read {
    int calls = 0;
    vorx::core::io::Result<usize> read(vorx::Slice<u8> b) override {
      // The first call delivers one byte and the second fails, so the error arrives with the
      // buffer partly filled.
      if (++calls == 2) return vorx::core::Err(vorx::core::io::Error(ErrorKind::ConnectionReset));
      b.data()[0] = 'z';
      return vorx::core::Ok(usize{1});
    }
  } r;
  u8 storage[4];
  BorrowedBuf buf = BorrowedBuf::uninit(vorx::Slice<u8>(storage, sizeof storage));
  auto res = r.read_buf_exact(buf.unfilled());
  ASSERT_TRUE(res.is_err());
  EXPECT_EQ(res.error().kind(), ErrorKind::ConnectionReset);
  // The byte read before the error stays in the buffer, so the caller can see how far the read
  // got.
  EXPECT_EQ(str(buf.filled()), "z");
}

TEST(BufReader, RefillsGoThroughReadBufAndRememberWhatWasInitialised) {
  BufReader<DirectReader> r(8, DirectReader("abcdefghijklmnop"));
  u8 out[8];
  for (int i = 0; i < 4; ++i) ASSERT_EQ(r.read(vorx::Slice<u8>(out, 4)).value(), 4u);
  // Each read overwrites the front of out, so only the last four of the 16 bytes remain.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 4), "mnop");
  // The first refill is lent uninitialised space; the second the eight
  // bytes the first wrote.
  EXPECT_EQ(r.get_ref().calls, (std::vector<std::pair<usize, usize>>{{0, 8}, {8, 8}}));
}

TEST(BufReader, ReadBufServesFromTheBufferOrBypassesIt) {
  BufReader<DirectReader> r(8, DirectReader("0123456789abcdefghijklmnopqrstuvwxyz"));
  u8 storage[32];
  // At least the capacity into an empty buffer: straight to the inner reader.
  BorrowedBuf big = BorrowedBuf::uninit(vorx::Slice<u8>(storage, 10));
  ASSERT_TRUE(r.read_buf(big.unfilled()).is_ok());
  EXPECT_EQ(str(big.filled()), "0123456789");
  // A capacity of 10 can only be the caller's space, since the reader's own buffer holds 8.
  EXPECT_EQ(r.get_ref().calls.back(), (std::pair<usize, usize>{0, 10}));
  // Smaller: one refill of the buffer, then copies from it.
  BorrowedBuf small = BorrowedBuf::uninit(vorx::Slice<u8>(storage, 3));
  ASSERT_TRUE(r.read_buf(small.unfilled()).is_ok());
  EXPECT_EQ(str(small.filled()), "abc");
  // The refill took the 8 bytes "abcdefgh"; three were handed out, so five remain.
  EXPECT_EQ(r.buffer().size(), 5u);
  // Exactly what is buffered: no call to the inner reader.
  const usize calls = r.get_ref().calls.size();
  // Each new BorrowedBuf starts empty over the same storage, so an earlier result has to be
  // checked before the next read overwrites it.
  BorrowedBuf exact = BorrowedBuf::uninit(vorx::Slice<u8>(storage, 5));
  ASSERT_TRUE(r.read_buf_exact(exact.unfilled()).is_ok());
  EXPECT_EQ(str(exact.filled()), "defgh");
  EXPECT_EQ(r.get_ref().calls.size(), calls);
  // More than is buffered: refills until full; then the early end.
  BorrowedBuf rest = BorrowedBuf::uninit(vorx::Slice<u8>(storage, 20));
  auto res = r.read_buf_exact(rest.unfilled());
  ASSERT_TRUE(res.is_err());
  EXPECT_EQ(res.error().kind(), ErrorKind::UnexpectedEof);
  // After 10 + 8 bytes, 18 of the 36 are left. The request for 20 fails, yet those 18 stay filled.
  EXPECT_EQ(str(rest.filled()), "ijklmnopqrstuvwxyz");
}

TEST(BufReader, ReadUntilCrossesBufferRefills) {
  // With a buffer of 4, the 11-byte first line spans three refills, 4 + 4 + 3. The "s" fetched
  // along with the newline has to stay buffered for the next call.
  BufReader<ScriptedReader> r(4, ScriptedReader("first line\nsecond\nlast"));
  Vec<u8> v;
  auto n = r.read_until('\n', v);
  ASSERT_TRUE(n.is_ok());
  EXPECT_EQ(n.value(), 11u);
  EXPECT_EQ(str(v), "first line\n");
  // read_until appends, so the vector is emptied between calls.
  v.clear();
  ASSERT_TRUE(r.read_until('\n', v).is_ok());
  EXPECT_EQ(str(v), "second\n");
  v.clear();
  n = r.read_until('\n', v);
  // At the end of the data the rest comes back without a delimiter; only the following call
  // reports 0.
  EXPECT_EQ(n.value(), 4u);
  EXPECT_EQ(str(v), "last");
  v.clear();
  EXPECT_EQ(r.read_until('\n', v).value(), 0u);
}

TEST(BufReader, ReadLineRejectsInvalidUtf8) {
  // The literal is split so that the "d" is not read as part of the hex escape. 0xC3 opens a
  // two-byte sequence, and 0x28 cannot continue it.
  BufReader<ScriptedReader> r(ScriptedReader("good\nb\xc3\x28" "d\nafter\n"));
  vorx::String s;
  ASSERT_EQ(r.read_line(s).value(), 5u);
  EXPECT_EQ(std::string_view(s), "good\n");
  auto bad = r.read_line(s);
  ASSERT_TRUE(bad.is_err());
  EXPECT_EQ(bad.error().kind(), ErrorKind::InvalidData);
  EXPECT_EQ(std::string_view(s), "good\n");
  // The rejected line was consumed although nothing of it was appended, so this call goes on with
  // "after\n", 6 bytes.
  ASSERT_EQ(r.read_line(s).value(), 6u);
  EXPECT_EQ(std::string_view(s), "good\nafter\n");
}

TEST(BufReader, LargeReadsIntoAnEmptyBufferBypassIt) {
  BufReader<ScriptedReader> r(16, ScriptedReader(std::string(100, 'b')));
  u8 big[64];
  // 64 is at least the capacity of 16 and nothing is buffered, so copying through the buffer would
  // gain nothing.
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
  // Leaves seven bytes buffered. read_to_end must hand these over before it asks the inner reader
  // for the other eight, which makes 15.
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
  // Both "\r\n" and "\n" are removed, an empty line comes back as an empty string, and the last
  // line counts even without a line end.
  EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "", "c"}));
}

}  // namespace
