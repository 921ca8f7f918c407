// The raw standard streams: a closed descriptor (EBADF) is success or end
// of input; every other failure is the OS error. Faults are injected at the
// system-call seam, so the real descriptors 0 to 2 are never written.
#include "vorx/std/sys/stdio/stdio_raw.hpp"

#include <errno.h>

#include <gtest/gtest.h>

#include "vorx/std/sys/pal/unix/syscall_fault.hpp"

namespace {

using vorx::u8;
using vorx::usize;
using vorx::alloc::io::IoSlice;
using vorx::sys::pal::unix::fault::ScopedFault;
using vorx::sys::stdio::StderrRaw;
using vorx::sys::stdio::StdinRaw;
using vorx::sys::stdio::StdoutRaw;

// The length leaves out the terminating null: "seven b" is 7 bytes.
vorx::Slice<const u8> text(const char* s) { return vorx::alloc::io::as_bytes(vorx::Str(s)); }

TEST(StdioRaw, AClosedOutputDescriptorTakesEverything) {
  // Both system calls fail with EBADF, so plain and vectored writes alike meet a closed
  // descriptor. The faults last until the end of the test.
  ScopedFault closed("write", EBADF);
  ScopedFault closed_v("writev", EBADF);
  StdoutRaw out;
  StderrRaw err;
  EXPECT_EQ(out.write(text("seven b")).unwrap(), 7u);
  EXPECT_EQ(err.write(text("abc")).unwrap(), 3u);
  // A vectored write claims the sum of its parts: 2 + 0 + 3 = 5, the empty one adding nothing.
  IoSlice parts[] = {IoSlice(text("ab")), IoSlice(text("")), IoSlice(text("cde"))};
  EXPECT_EQ(out.write_vectored(vorx::Slice<const IoSlice>(parts, 3)).unwrap(), 5u);
  EXPECT_TRUE(out.write_all(text("all of it")).is_ok());
  EXPECT_TRUE(err.write_all_vectored(vorx::Slice<IoSlice>(parts, 3)).is_ok());
  EXPECT_TRUE(vorx::write<"{} {}">(out, 1, 2).is_ok());
  EXPECT_TRUE(out.flush().is_ok());
}

TEST(StdioRaw, OtherOutputErrorsAreReturned) {
  // ENOSPC is not EBADF, so it must come back with its code intact, from the single write as well
  // as from the loop that writes everything.
  ScopedFault full("write", ENOSPC);
  StdoutRaw out;
  auto r = out.write(text("x"));
  ASSERT_TRUE(r.is_err());
  EXPECT_EQ(r.error().raw_os_error(), vorx::Some(ENOSPC));
  auto all = out.write_all(text("x"));
  ASSERT_TRUE(all.is_err());
  EXPECT_EQ(all.error().raw_os_error(), vorx::Some(ENOSPC));
}

TEST(StdioRaw, AClosedInputDescriptorIsTheEndOfInput) {
  ScopedFault closed("read", EBADF);
  StdinRaw in;
  u8 buf[16];
  EXPECT_EQ(in.read(vorx::Slice<u8>(buf, sizeof buf)).unwrap(), 0u);
  vorx::Vec<u8> v;
  // End of input at the first read leaves the containers empty and is no error.
  EXPECT_EQ(in.read_to_end(v).unwrap(), 0u);
  vorx::String s;
  EXPECT_EQ(in.read_to_string(s).unwrap(), 0u);
  EXPECT_TRUE(s.is_empty());
  auto space = vorx::alloc::io::BorrowedBuf::uninit(vorx::Slice<u8>(buf, sizeof buf));
  EXPECT_TRUE(in.read_buf(space.unfilled()).is_ok());
  EXPECT_EQ(space.len(), 0u);
  // An exact read has to fill the 16 free bytes. End of input before that is an error, but one
  // with its own kind: the EBADF behind it does not show.
  auto exact = in.read_buf_exact(space.unfilled());
  ASSERT_TRUE(exact.is_err());
  EXPECT_EQ(exact.error().kind(), vorx::core::io::ErrorKind::UnexpectedEof);
}

TEST(StdioRaw, OtherInputErrorsAreReturned) {
  // With EIO the same calls fail, which shows that only the closed descriptor is turned into end
  // of input.
  ScopedFault broken("read", EIO);
  StdinRaw in;
  vorx::Vec<u8> v;
  auto r = in.read_to_end(v);
  ASSERT_TRUE(r.is_err());
  EXPECT_EQ(r.error().raw_os_error(), vorx::Some(EIO));
  u8 buf[4];
  auto space = vorx::alloc::io::BorrowedBuf::uninit(vorx::Slice<u8>(buf, sizeof buf));
  auto rb = in.read_buf(space.unfilled());
  ASSERT_TRUE(rb.is_err());
  EXPECT_EQ(rb.error().raw_os_error(), vorx::Some(EIO));
}

}  // namespace
