// BufWriter<W>: gathers small writes in a buffer and hands them to the inner
// writer in large pieces.
//
//   vorx::io::BufWriter out(vorx::io::stdout().lock());
//   for (int i = 0; i < n; ++i) vorx::write<"{}\n">(out, i).unwrap();
//   out.flush().unwrap();      // also done, errors ignored, when `out` goes
//
// A write shorter than the free space is a copy; a write at least as large
// as the whole buffer goes straight to the inner writer (after the buffer).
// While a call into the inner writer is under way `panicked` is set; if that
// call panics the flag stays set and the buffer is not written again when
// the BufWriter is released.
#pragma once

#include <string.h>

#include <utility>

#include "vorx/alloc/io/write.hpp"
#include "vorx/alloc/vec/vec.hpp"
#include "vorx/core/io/messages.hpp"

namespace vorx::alloc::io {

inline constexpr usize DEFAULT_BUF_SIZE = 8192;

template <class W>
class BufWriter final : public Write {
 public:
  explicit BufWriter(W inner) : BufWriter(DEFAULT_BUF_SIZE, std::move(inner)) {}
  BufWriter(usize capacity, W inner) : buf_(Vec<u8>::with_capacity(capacity)), inner_(std::move(inner)) {}
  BufWriter(BufWriter&&) = default;
  BufWriter& operator=(BufWriter&&) = delete;

  // Writes out what is buffered, ignoring errors, unless an inner call
  // panicked part-way.
  ~BufWriter() noexcept(false) {
    if (!panicked_) (void)flush_buf();
  }

  Result<usize> write(Slice<const u8> buf) override {
    if (buf.size() < spare()) [[likely]] {
      append(buf);
      return core::Ok(buf.size());
    }
    return write_cold(buf);
  }

  Result<void> write_all(Slice<const u8> buf) override {
    if (buf.size() < spare()) [[likely]] {
      append(buf);
      return core::Ok();
    }
    return write_all_cold(buf);
  }

  Result<usize> write_vectored(Slice<const IoSlice> bufs) override {
    usize total = 0;
    for (const IoSlice& b : bufs) {
      total = b.size() > SIZE_MAX - total ? SIZE_MAX : total + b.size();
      if (total > spare() && !buf_.is_empty()) VORX_TRY(flush_buf());
      if (total >= buf_.capacity()) {
        panicked_ = true;
        Result<usize> r = inner_.write_vectored(bufs);
        panicked_ = false;
        return r;
      }
    }
    for (const IoSlice& b : bufs) append(b.as_slice());
    return core::Ok(total);
  }

  Result<void> flush() override {
    VORX_TRY(flush_buf());
    return inner_.flush();
  }

  // Writes the whole buffer to the inner writer (retrying interruptions);
  // what was written leaves the buffer even when the loop fails or panics.
  Result<void> flush_buf() {
    Drain guard{buf_, 0};
    while (guard.written < buf_.len()) {
      panicked_ = true;
      Result<usize> r = inner_.write(Slice<const u8>(buf_.data() + guard.written, buf_.len() - guard.written));
      panicked_ = false;
      if (r.is_err()) {
        if (r.error().is_interrupted()) continue;
        return std::move(r).err();
      }
      if (r.value() == 0) return core::Err(Error(core::io::messages::BUFFERED_WRITE_ZERO));
      guard.written += r.value();
    }
    return core::Ok();
  }

  // Copies as much of `buf` as fits in the free space; returns the count.
  usize write_to_buf(Slice<const u8> buf) {
    const usize n = buf.size() < spare() ? buf.size() : spare();
    append(Slice<const u8>(buf.data(), n));
    return n;
  }

  Slice<const u8> buffer() const noexcept { return buf_.as_slice(); }
  usize capacity() const noexcept { return buf_.capacity(); }
  usize spare() const noexcept { return buf_.capacity() - buf_.len(); }
  const W& get_ref() const noexcept { return inner_; }
  W& get_mut() noexcept { return inner_; }
  bool panicked() const noexcept { return panicked_; }

 private:
  // Removes the first `written` bytes of the buffer when it goes.
  struct Drain {
    Vec<u8>& buf;
    usize written;
    ~Drain() {
      if (written == 0) return;
      const usize rest = buf.len() - written;
      if (rest != 0) memmove(buf.data(), buf.data() + written, rest);
      buf.set_len(rest);
    }
  };

  // Caller checked that `bytes` fits.
  void append(Slice<const u8> bytes) noexcept {
    if (bytes.size() != 0) memcpy(buf_.data() + buf_.len(), bytes.data(), bytes.size());
    buf_.set_len(buf_.len() + bytes.size());
  }

  Result<usize> write_cold(Slice<const u8> buf) {
    if (buf.size() > spare()) VORX_TRY(flush_buf());
    if (buf.size() < buf_.capacity()) {
      append(buf);
      return core::Ok(buf.size());
    }
    panicked_ = true;
    Result<usize> r = inner_.write(buf);
    panicked_ = false;
    return r;
  }

  Result<void> write_all_cold(Slice<const u8> buf) {
    if (buf.size() > spare()) VORX_TRY(flush_buf());
    if (buf.size() < buf_.capacity()) {
      append(buf);
      return core::Ok();
    }
    panicked_ = true;
    Result<void> r = inner_.write_all(buf);
    panicked_ = false;
    return r;
  }

  Vec<u8> buf_;
  bool panicked_ = false;
  W inner_;
};

}  // namespace vorx::alloc::io
