/*
 * Checks a buffered writer from both ends: the exact calls that reach the inner writer, and the
 * bytes still held in the buffer. Writes are either copied, preceded by a flush of the buffer, or
 * handed straight on, depending on the free space and the capacity. Failures are staged by filling
 * the buffer first and then changing the sink's limits through get_mut, so that the flush is what
 * runs into them. Small local writers stand in where a test needs interruptions, a panic, or a
 * record that outlives the writer.
 */
#include "vorx/alloc/io/buffered/buf_writer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/alloc/io/recording_sink.hpp"
#include "vorx/alloc/fmt/format.hpp"
#include "vorx/core/io/messages.hpp"
#include "vorx/std/panic/catch_unwind.hpp"
#include "vorx/std/panic/raise.hpp"

namespace {

using vorx::usize;
using vorx::alloc::io::BufWriter;
using vorx::alloc::io::IoSlice;
using vorx::testing::bytes;
using vorx::testing::contents;
using vorx::testing::RecordingSink;

TEST(BufWriter, WritesShorterThanTheFreeSpaceAreCopies) {
  struct Case {
    int line;
    std::vector<std::string> writes;
    // What the sink received from the writes alone. The loop does not flush, so bytes that were
    // merely copied show up in `buffered` instead.
    std::vector<std::string> calls;
    std::string buffered;
  };
  const std::vector<Case> cases = {
      {__LINE__, {"abc", "def"}, {}, "abcdef"},
      {__LINE__, {"abcdefg"}, {}, "abcdefg"},
      // As long as the whole buffer: straight through.
      {__LINE__, {"abcdefgh"}, {"abcdefgh"}, ""},
      // Longer than the free space: the buffer goes first, then the copy.
      {__LINE__, {"abcdef", "ghi"}, {"abcdef"}, "ghi"},
      // At least the capacity: the buffer, then the input in one direct call.
      {__LINE__, {"ab", "0123456789"}, {"ab", "0123456789"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    BufWriter<RecordingSink> w(8, RecordingSink{});
    for (const auto& s : c.writes) {
      auto r = w.write(bytes(s));
      ASSERT_TRUE(r.is_ok());
      EXPECT_EQ(r.value(), s.size());
    }
    EXPECT_EQ(w.get_ref().calls, c.calls);
    EXPECT_EQ(contents(w.buffer()), c.buffered);
  }
}

TEST(BufWriter, VectoredWritesFlushOnOverflowAndGoDirectAtCapacity) {
  BufWriter<RecordingSink> w(8, RecordingSink{});
  ASSERT_TRUE(w.write(bytes("xyz")).is_ok());
  std::vector<std::string> parts = {"ab", "cd", "ef"};
  std::vector<IoSlice> slices;
  for (const auto& p : parts) slices.emplace_back(bytes(p));
  // 2 + 2 + 2 > 5 free: the buffer is flushed; 6 < 8, so the slices are copied.
  auto r = w.write_vectored(vorx::Slice<const IoSlice>(slices.data(), slices.size()));
  ASSERT_TRUE(r.is_ok());
  EXPECT_EQ(r.value(), 6u);
  EXPECT_EQ(w.get_ref().calls, std::vector<std::string>{"xyz"});
  EXPECT_EQ(contents(w.buffer()), "abcdef");

  parts = {"0123", "4567", "89"};
  // Without this the three new slices would follow the three old ones, which were made from the
  // previous contents of `parts`.
  slices.clear();
  for (const auto& p : parts) slices.emplace_back(bytes(p));
  // 4 + 4 + 2 = 10 reaches the capacity of 8, so the six buffered bytes go out first and the
  // slices then follow in a single call, not one call per slice.
  r = w.write_vectored(vorx::Slice<const IoSlice>(slices.data(), slices.size()));
  ASSERT_TRUE(r.is_ok());
  EXPECT_EQ(r.value(), 10u);
  EXPECT_EQ(w.get_ref().calls, (std::vector<std::string>{"xyz", "abcdef", "0123456789"}));
  EXPECT_TRUE(w.buffer().is_empty());
}

TEST(BufWriter, AFailedFlushKeepsOnlyWhatWasNotWritten) {
  BufWriter<RecordingSink> w(16, RecordingSink{});
  ASSERT_TRUE(w.write(bytes("abcdef")).is_ok());
  w.get_mut().per_call = 2;
  // One inner call succeeds and takes two bytes, "ab"; the next fails with EIO. The accepted bytes
  // must leave the buffer, or a later flush would send them twice.
  w.get_mut().fail_after = 1;
  auto r = w.flush_buf();
  ASSERT_TRUE(r.is_err());
  EXPECT_EQ(r.error().raw_os_error(), vorx::Some(EIO));
  EXPECT_EQ(contents(w.buffer()), "cdef");
}

TEST(BufWriter, InterruptedFlushesAreRetried) {
  struct Interrupting final : vorx::alloc::io::Write {
    int interruptions = 2;
    std::string got;
    vorx::core::io::Result<usize> write(vorx::Slice<const vorx::u8> b) override {
      // The counter drops on successful calls as well. Starting from 2, two calls are interrupted
      // and the third finds 0, takes the data and leaves -1.
      if (interruptions-- > 0) return vorx::core::Err(vorx::core::io::Error(vorx::core::io::ErrorKind::Interrupted));
      got.append(reinterpret_cast<const char*>(b.data()), b.size());
      return vorx::core::Ok(b.size());
    }
    vorx::core::io::Result<void> flush() override { return vorx::core::Ok(); }
  };
  BufWriter<Interrupting> v(16, Interrupting{});
  ASSERT_TRUE(v.write(bytes("abc")).is_ok());
  ASSERT_TRUE(v.flush().is_ok());
  EXPECT_EQ(v.get_ref().got, "abc");
  // -1 means exactly three inner calls: two retries and no extra write after the data was taken.
  EXPECT_EQ(v.get_ref().interruptions, -1);
}

TEST(BufWriter, AWriteOfZeroIsTheBufferedDataError) {
  BufWriter<RecordingSink> w(16, RecordingSink{});
  ASSERT_TRUE(w.write(bytes("abc")).is_ok());
  // The sink now accepts nothing. Zero progress with bytes still pending has to become an error,
  // since retrying could loop forever.
  w.get_mut().per_call = 0;
  auto r = w.flush();
  ASSERT_TRUE(r.is_err());
  EXPECT_EQ(r.error().kind(), vorx::core::io::ErrorKind::WriteZero);
  EXPECT_EQ(vorx::format<"{}">(r.error()), "failed to write the buffered data");
  // The inner flush is not reached when the buffer could not be emptied.
  EXPECT_EQ(w.get_ref().flushes, 0u);
}

TEST(BufWriter, ReleaseWritesTheBufferOut) {
  // Declared outside the block because the writer takes its inner writer with it when destroyed,
  // and the record is read after that.
  std::vector<std::string> calls;
  struct Shared final : vorx::alloc::io::Write {
    explicit Shared(std::vector<std::string>* c) : calls(c) {}
    std::vector<std::string>* calls;
    vorx::core::io::Result<usize> write(vorx::Slice<const vorx::u8> b) override {
      calls->emplace_back(reinterpret_cast<const char*>(b.data()), b.size());
      return vorx::core::Ok(b.size());
    }
    vorx::core::io::Result<void> flush() override { return vorx::core::Ok(); }
  };
  {
    // Nobody calls flush here, so "tail" can reach the inner writer only through the destructor at
    // the end of the block.
    BufWriter<Shared> w(16, Shared(&calls));
    ASSERT_TRUE(w.write(bytes("tail")).is_ok());
  }
  EXPECT_EQ(calls, std::vector<std::string>{"tail"});
}

// An inner writer that panics on its first call and records the rest.
struct PanickingOnce final : vorx::alloc::io::Write {
  explicit PanickingOnce(std::vector<std::string>* c) : calls(c) {}
  std::vector<std::string>* calls;
  bool armed = true;
  vorx::core::io::Result<usize> write(vorx::Slice<const vorx::u8> b) override {
    if (armed) {
      // Disarmed before raising, so a second call made while unwinding would be recorded instead
      // of panicking again. That makes an unwanted write from the destructor visible in `calls`.
      armed = false;
      vorx::panic::raise<"inner writer failed">();
    }
    calls->emplace_back(reinterpret_cast<const char*>(b.data()), b.size());
    return vorx::core::Ok(b.size());
  }
  vorx::core::io::Result<void> flush() override { return vorx::core::Ok(); }
};

TEST(BufWriter, APanicInTheInnerWriterLeavesTheBufferUnwritten) {
  std::vector<std::string> calls;
  auto r = vorx::panic::catch_unwind([&] {
    // The writer lives inside the closure, so unwinding destroys it before catch_unwind returns
    // and the checks below see what its destructor did.
    BufWriter<PanickingOnce> w(16, PanickingOnce(&calls));
    (void)w.write(bytes("pending"));
    // Seven bytes fit into 16 and are just copied; the inner writer has not been called yet.
    EXPECT_FALSE(w.panicked());
    (void)w.flush();  // panics with `panicked` set; the destructor then skips the buffer
  });
  ASSERT_TRUE(r.is_err());
  EXPECT_EQ(vorx::panic::payload_as_str(r.error()), "inner writer failed");
  EXPECT_TRUE(calls.empty());
}

}  // namespace
