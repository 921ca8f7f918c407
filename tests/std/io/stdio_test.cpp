// The standard-stream handles inside one process: Debug forms, the output
// capture (prints and panic reports) and anonymous pipes.
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "vorx/vorx.hpp"
#include "vorx/std/sys/pal/unix/syscall_fault.hpp"

namespace {

using vorx::io::as_bytes;

// The length is passed explicitly, so a NUL byte in the output would show up in a comparison
// instead of cutting the text short.
std::string text(const vorx::Vec<vorx::u8>& v) { return std::string(reinterpret_cast<const char*>(v.data()), v.size()); }

TEST(Stdio, DebugFormsNameTheHandle) {
  // The three guards live to the end of the test, so each handle is formatted while this thread
  // holds its stream's lock. A Debug form that waited for the lock to be free would hang here.
  auto out_lock = vorx::io::stdout().lock();
  auto err_lock = vorx::io::stderr().lock();
  auto in_lock = vorx::io::stdin().lock();
  EXPECT_EQ(vorx::format<"{:?}">(vorx::io::stdout()), "Stdout { .. }");
  EXPECT_EQ(vorx::format<"{:?}">(out_lock), "StdoutLock { .. }");
  EXPECT_EQ(vorx::format<"{:?}">(vorx::io::stderr()), "Stderr { .. }");
  EXPECT_EQ(vorx::format<"{:?}">(err_lock), "StderrLock { .. }");
  EXPECT_EQ(vorx::format<"{:?}">(vorx::io::stdin()), "Stdin { .. }");
  EXPECT_EQ(vorx::format<"{:?}">(in_lock), "StdinLock { .. }");
}

TEST(Stdio, AThreadHoldingTheLockMayPrintAgain) {
  auto sink = vorx::io::OutputCapture::make();
  // The previous capture is kept and put back before the check, so the test leaves this thread's
  // slot as it found it.
  auto old = vorx::io::set_output_capture(vorx::Some(sink));
  {
    auto held = vorx::io::stdout().lock();
    auto again = vorx::io::stdout().lock();  // nests: no deadlock
    vorx::println<"while held {}">(1);
  }
  (void)vorx::io::set_output_capture(std::move(old));
  EXPECT_EQ(text(sink.to_vec()), "while held 1\n");
}

TEST(Capture, PrintsGoToTheCaptureAndNotTheDescriptor) {
  auto sink = vorx::io::OutputCapture::make();
  // An empty slot is part of what is tested: a test that ran earlier on this thread and did not
  // restore its capture would fail this line.
  EXPECT_TRUE(vorx::io::set_output_capture(vorx::Some(sink)).is_none());
  vorx::print<"a{}">(1);
  vorx::println<"b">();
  vorx::eprintln<"to err {}">(2);
  // Setting None both ends the capture and hands back the handle that was in the slot.
  auto back = vorx::io::set_output_capture(vorx::None);
  ASSERT_TRUE(back.is_some());
  // Identity is compared, not content: the slot was given a copy of the handle, and that copy
  // still refers to the same sink.
  EXPECT_TRUE(back->same_as(sink));
  // Standard output and standard error share the one buffer in call order: "a1", then "b\n", then
  // "to err 2\n".
  EXPECT_EQ(text(sink.to_vec()), "a1b\nto err 2\n");
}

TEST(Capture, ThePanicReportGoesToTheCapture) {
  auto sink = vorx::io::OutputCapture::make();
  auto old = vorx::io::set_output_capture(vorx::Some(sink));
  auto r = vorx::panic::catch_unwind([] { vorx::panic::raise<"captured {}">(7); });
  (void)vorx::io::set_output_capture(std::move(old));
  ASSERT_TRUE(r.is_err());
  const std::string report = text(sink.to_vec());
  // The match stops at the colon after the file name, so moving the raise to another line does not
  // break it.
  EXPECT_NE(report.find("panicked at tests/std/io/stdio_test.cpp:"), std::string::npos) << report;
  EXPECT_NE(report.find(":\ncaptured 7\n"), std::string::npos) << report;
}

TEST(Capture, ThreadsHaveTheirOwnSlot) {
  auto sink = vorx::io::OutputCapture::make();
  auto old = vorx::io::set_output_capture(vorx::Some(sink));
  pthread_t t;
  // Starts as true, so the check at the end passes only if the thread ran and found its own slot
  // empty.
  bool other_had_one = true;
  pthread_create(
      &t, nullptr,
      [](void* p) -> void* {
        *static_cast<bool*>(p) = vorx::io::set_output_capture(vorx::None).is_some();
        return nullptr;
      },
      &other_had_one);
  // The thread writes to a plain bool on this stack frame; the join is what makes reading it
  // afterwards well ordered.
  pthread_join(t, nullptr);
  (void)vorx::io::set_output_capture(std::move(old));
  EXPECT_FALSE(other_had_one);
}

// A Display that panics part-way through the text.
struct PanicsWhenShown {
  // No Result is returned, because raise leaves by unwinding. By then the text in front of the
  // placeholder has been written.
  vorx::core::fmt::Result fmt(vorx::core::fmt::Formatter&) const { vorx::panic::raise<"shown">(); }
};

TEST(Capture, APanicDuringTheWritePoisonsTheBufferAndKeepsTheCapture) {
  auto sink = vorx::io::OutputCapture::make();
  auto old = vorx::io::set_output_capture(vorx::Some(sink));
  // A silent hook covers this one panic so that no report is printed. The old hook goes back
  // before the checks, so a failing ASSERT cannot leave the silent one installed.
  auto hook = vorx::panic::take_hook();
  vorx::panic::set_hook([](const vorx::panic::PanicHookInfo&) {});
  auto r = vorx::panic::catch_unwind([] { vorx::println<"before {} after">(PanicsWhenShown{}); });
  vorx::panic::set_hook(std::move(hook));
  ASSERT_TRUE(r.is_err());
  EXPECT_TRUE(sink.buffer().is_poisoned());
  // The handle went back into the slot: the next print is captured too.
  vorx::println<"next">();
  (void)vorx::io::set_output_capture(std::move(old));
  // "before " comes from the print that panicked, whose " after" and newline were never reached;
  // "next\n" comes from the second print. Poisoning therefore stops neither later writes nor
  // to_vec.
  EXPECT_EQ(text(sink.to_vec()), "before next\n");
}

// Records what try_set_output_capture says from a thread-local destructor
// that runs after the capture slot of its thread is gone.
struct LateProbe {
  // Points at a flag in the test's frame, since the probe dies with its thread and the answer has
  // to outlive it.
  bool* storage_gone;
  ~LateProbe() { *storage_gone = vorx::io::try_set_output_capture(vorx::None).is_err(); }
};

TEST(Capture, AfterTheThreadsStorageIsGoneSettingIsAnAccessError) {
  bool storage_gone = false;
  pthread_t t;
  pthread_create(
      &t, nullptr,
      [](void* p) -> void* {
        // Made first, so destroyed after the slot that the set below makes.
        thread_local LateProbe probe{nullptr};
        // The destructor writes through this pointer without a null check, so it must be set
        // before the thread ends.
        probe.storage_gone = static_cast<bool*>(p);
        (void)vorx::io::set_output_capture(vorx::Some(vorx::io::OutputCapture::make()));
        // Returning runs the thread-local destructors in reverse order of construction: the
        // capture slot first, then the probe, whose attempt to set a capture then gets the error.
        return nullptr;
      },
      &storage_gone);
  pthread_join(t, nullptr);
  EXPECT_TRUE(storage_gone);
}

TEST(Pipe, BytesGoThroughAndEndOfInputFollowsTheLastWriter) {
  auto [reader, writer] = vorx::io::pipe().unwrap();
  for (int fd : {reader.as_fd().as_raw_fd(), writer.as_fd().as_raw_fd()})
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  auto clone = writer.try_clone().unwrap();
  // Descriptors 0 to 2 belong to the standard streams, so a duplicate must not land there.
  EXPECT_GE(clone.as_fd().as_raw_fd(), 3);
  EXPECT_NE(::fcntl(clone.as_fd().as_raw_fd(), F_GETFD) & FD_CLOEXEC, 0);
  vorx::write<"{}-{}|">(writer, "one", 1).unwrap();
  clone.write_all(as_bytes("two")).unwrap();
  { auto w = std::move(writer); }
  { auto c = std::move(clone); }
  vorx::String got;
  // Reading to the end returns only when no write end is open, so both the writer and its clone
  // are destroyed first; with either alive this would block. The 9 bytes are "one-1|" (6) and
  // "two" (3).
  EXPECT_EQ(reader.read_to_string(got).unwrap(), 9u);
  EXPECT_EQ(std::string_view(got), "one-1|two");
}

TEST(Pipe, DebugShowsTheDescriptor) {
  auto [reader, writer] = vorx::io::pipe().unwrap();
  // The doubled braces print as single ones, and the number is taken from the live descriptor
  // because it differs between runs.
  EXPECT_EQ(vorx::format<"{:?}">(reader), vorx::format<"PipeReader(OwnedFd {{ fd: {} }})">(reader.as_fd().as_raw_fd()));
  EXPECT_EQ(vorx::format<"{:?}">(writer), vorx::format<"PipeWriter(OwnedFd {{ fd: {} }})">(writer.as_fd().as_raw_fd()));
}

TEST(Pipe, ReadBufWritesStraightIntoUninitialisedSpace) {
  auto [reader, writer] = vorx::io::pipe().unwrap();
  writer.write_all(as_bytes("abc")).unwrap();
  vorx::u8 storage[16];
  // The pattern makes bytes that read_buf did not touch recognisable below.
  memset(storage, 0xAA, sizeof storage);
  auto buf = vorx::io::BorrowedBuf::uninit(vorx::Slice<vorx::u8>(storage, sizeof storage));
  // The writer is still open, so this has to return with the three bytes at hand and not wait for
  // the end of input.
  ASSERT_TRUE(reader.read_buf(buf.unfilled()).is_ok());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(storage), buf.len()), "abc");
  // Only what the kernel wrote counts as initialised; nothing was zeroed.
  EXPECT_EQ(buf.init_len(), 3u);
  EXPECT_EQ(storage[3], 0xAA);
}

TEST(Pipe, ReadBufExactRetriesInterruptedReadsUntilTheLastWriterGoes) {
  auto [reader, writer] = vorx::io::pipe().unwrap();
  writer.write_all(as_bytes("0123456789")).unwrap();
  vorx::u8 storage[16];
  // Only 6 of the 16 bytes are offered, so the exact read takes "012345" and leaves "6789" in the
  // pipe for the second half of the test.
  auto buf = vorx::io::BorrowedBuf::uninit(vorx::Slice<vorx::u8>(storage, 6));
  {
    vorx::sys::pal::unix::fault::ScopedFault eintr("read", EINTR, 2);
    ASSERT_TRUE(reader.read_buf_exact(buf.unfilled()).is_ok());
    // Shows that both interruptions really happened, so the success above came from retrying.
    EXPECT_EQ(vorx::sys::pal::unix::fault::injected_count("read"), 2u);
  }
  EXPECT_EQ(std::string(reinterpret_cast<char*>(storage), buf.len()), "012345");
  { auto w = std::move(writer); }
  // Asks for 16 bytes when 4 remain and no writer is left, which forces the end of input part-way.
  auto more = vorx::io::BorrowedBuf::uninit(vorx::Slice<vorx::u8>(storage, sizeof storage));
  auto r = reader.read_buf_exact(more.unfilled());
  ASSERT_TRUE(r.is_err());
  EXPECT_EQ(r.error().kind(), vorx::io::ErrorKind::UnexpectedEof);
  // The bytes that arrived before the error stay in the buffer and are counted in its length.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(storage), more.len()), "6789");
}

TEST(Pipe, ReadToEndOfAnEmptyPipeIsOneProbe) {
  auto [reader, writer] = vorx::io::pipe().unwrap();
  { auto w = std::move(writer); }
  vorx::Vec<vorx::u8> v;
  EXPECT_EQ(reader.read_to_end(v).unwrap(), 0u);
  // A capacity of 0 shows that the end of input was found before the vector allocated anything.
  EXPECT_EQ(v.capacity(), 0u);
}

}  // namespace
