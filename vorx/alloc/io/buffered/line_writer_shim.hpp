// LineWriterShim<W>: the line rules over a BufWriter, borrowed for one call.
//
// Complete lines go to the inner writer as soon as they are written, in one
// call with what was buffered before them; the text after the last newline
// waits in the buffer. The shim holds no state of its own, so standard
// output can apply it to the writer inside its lock for each call.
#pragma once

#include "vorx/alloc/io/buffered/buf_writer.hpp"
#include "vorx/core/base/export.hpp"

namespace vorx::alloc::io {

namespace internal {
// The index of the last newline in [p, p + n), or n when there is none.
VORX_API usize last_newline(const u8* p, usize n) noexcept;
}  // namespace internal

// A vectored write looks for the last newline among this many slices at
// most, and hands no more on: what one vectored write of the platform takes
// at a time anyway (its own limit stays in the platform layer).
inline constexpr usize MAX_IOV = 1024;

template <class W>
class LineWriterShim {
 public:
  explicit LineWriterShim(BufWriter<W>& buffer) noexcept : buffer_(buffer) {}

  Result<usize> write(Slice<const u8> buf) {
    const usize i = internal::last_newline(buf.data(), buf.size());
    if (i == buf.size()) {
      VORX_TRY(flush_if_completed_line());
      return buffer_.write(buf);
    }
    VORX_TRY(buffer_.flush_buf());
    const usize lines = i + 1;
    const usize flushed = VORX_TRY(buffer_.get_mut().write(Slice<const u8>(buf.data(), lines)));
    if (flushed == 0) return core::Ok(usize{0});

    Slice<const u8> keep;
    if (flushed == lines) {
      const Slice<const u8> tail(buf.data() + lines, buf.size() - lines);
      if (tail.size() >= buffer_.capacity()) return core::Ok(flushed);
      keep = tail;
    } else if (lines - flushed <= buffer_.capacity()) {
      keep = Slice<const u8>(buf.data() + flushed, lines - flushed);
    } else {
      // The unwritten lines are longer than the buffer: keep a capacity's
      // worth, cut after its last newline when it has one.
      const usize cap = buffer_.capacity();
      const u8* area = buf.data() + flushed;
      const usize nl = internal::last_newline(area, cap);
      keep = Slice<const u8>(area, nl == cap ? cap : nl + 1);
    }
    return core::Ok(flushed + buffer_.write_to_buf(keep));
  }

  Result<void> write_all(Slice<const u8> buf) {
    const usize i = internal::last_newline(buf.data(), buf.size());
    if (i == buf.size()) {
      VORX_TRY(flush_if_completed_line());
      return buffer_.write_all(buf);
    }
    const Slice<const u8> lines(buf.data(), i + 1);
    const Slice<const u8> tail(buf.data() + i + 1, buf.size() - i - 1);
    if (buffer_.buffer().is_empty()) {
      VORX_TRY(buffer_.get_mut().write_all(lines));
    } else {
      VORX_TRY(buffer_.write_all(lines));
      VORX_TRY(buffer_.flush_buf());
    }
    return buffer_.write_all(tail);
  }

  Result<usize> write_vectored(Slice<const IoSlice> bufs) {
    if (bufs.size() > MAX_IOV) bufs = Slice<const IoSlice>(bufs.data(), MAX_IOV);
    usize k = bufs.size();
    while (k > 0) {
      const IoSlice& b = bufs.data()[k - 1];
      if (internal::last_newline(b.data(), b.size()) != b.size()) break;
      --k;
    }
    if (k == 0) {
      VORX_TRY(flush_if_completed_line());
      return buffer_.write_vectored(bufs);
    }
    // Slices 0..k-1 end with the last complete line.
    VORX_TRY(buffer_.flush_buf());
    const Slice<const IoSlice> lines(bufs.data(), k);
    const usize written = VORX_TRY(buffer_.get_mut().write_vectored(lines));
    if (written == 0) return core::Ok(usize{0});
    usize lines_len = 0;
    for (const IoSlice& b : lines) {
      lines_len = b.size() > SIZE_MAX - lines_len ? SIZE_MAX : lines_len + b.size();
      if (lines_len > written) return core::Ok(written);
    }
    usize copied = 0;
    for (usize j = k; j < bufs.size(); ++j) {
      const IoSlice& b = bufs.data()[j];
      if (b.size() == 0) continue;
      const usize n = buffer_.write_to_buf(b.as_slice());
      if (n == 0) break;
      copied += n;
    }
    return core::Ok(written + copied);
  }

  Result<void> flush() { return buffer_.flush(); }

 private:
  // A buffer that ends with a complete line goes out before more text that
  // has no newline joins it.
  Result<void> flush_if_completed_line() {
    const Slice<const u8> b = buffer_.buffer();
    if (!b.is_empty() && b.data()[b.size() - 1] == '\n') return buffer_.flush_buf();
    return core::Ok();
  }

  BufWriter<W>& buffer_;
};

}  // namespace vorx::alloc::io
