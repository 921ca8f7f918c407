// BufReader<R>: reads from the inner reader in large pieces and serves
// small reads from its buffer.
//
//   vorx::io::BufReader in(pipe_reader);
//   vorx::String line;
//   in.read_line(line).unwrap();
//
// A read of at least the buffer's size into an empty buffer goes straight to
// the inner reader. Invariant: pos <= filled <= init <= capacity, where init
// is how much of the buffer was ever written: refills go through the inner
// reader's read_buf, and a reader that needs initialised memory has the
// buffer zeroed once rather than before every refill.
#pragma once

#include <string.h>

#include <utility>

#include "vorx/alloc/alloc/global.hpp"
#include "vorx/alloc/io/buf_read.hpp"
#include "vorx/alloc/io/buffered/buf_writer.hpp"
#include "vorx/core/base/traits.hpp"

namespace vorx::alloc::io {

template <class R>
class BufReader final : public BufRead {
 public:
  explicit BufReader(R inner) : BufReader(DEFAULT_BUF_SIZE, std::move(inner)) {}
  BufReader(usize capacity, R inner) : inner_(std::move(inner)) {
    if (capacity != 0) buf_ = static_cast<u8*>(alloc::allocate_or_abort({capacity, 1}));
    cap_ = capacity;
  }
  BufReader(BufReader&& o) noexcept(core::traits::is_nothrow_move_constructible<R>)
      : buf_(std::exchange(o.buf_, nullptr)),
        cap_(std::exchange(o.cap_, 0)),
        pos_(std::exchange(o.pos_, 0)),
        filled_(std::exchange(o.filled_, 0)),
        init_(std::exchange(o.init_, 0)),
        inner_(std::move(o.inner_)) {}
  BufReader& operator=(BufReader&&) = delete;
  ~BufReader() {
    if (buf_ != nullptr) __vorxc::__vorx_dealloc(buf_, cap_, 1);
  }

  Result<usize> read(Slice<u8> out) override {
    if (pos_ == filled_ && out.size() >= cap_) {
      discard_buffer();
      return inner_.read(out);
    }
    Slice<const u8> avail = VORX_TRY(fill_buf());
    const usize n = avail.size() < out.size() ? avail.size() : out.size();
    if (n != 0) memcpy(out.data(), avail.data(), n);
    consume(n);
    return core::Ok(n);
  }

  Result<void> read_exact(Slice<u8> out) override {
    if (filled_ - pos_ >= out.size()) {
      if (out.size() != 0) memcpy(out.data(), buf_ + pos_, out.size());
      pos_ += out.size();
      return core::Ok();
    }
    return default_read_exact(*this, out);
  }

  Result<void> read_buf(BorrowedCursor cursor) override {
    if (pos_ == filled_ && cursor.capacity() >= cap_) {
      discard_buffer();
      return inner_.read_buf(cursor);
    }
    Slice<const u8> avail = VORX_TRY(fill_buf());
    const usize n = avail.size() < cursor.capacity() ? avail.size() : cursor.capacity();
    cursor.append(Slice<const u8>(avail.data(), n));
    consume(n);
    return core::Ok();
  }

  Result<void> read_buf_exact(BorrowedCursor cursor) override {
    const usize want = cursor.capacity();
    if (filled_ - pos_ >= want) {
      cursor.append(Slice<const u8>(buf_ + pos_, want));
      pos_ += want;
      return core::Ok();
    }
    return default_read_buf_exact(*this, cursor);
  }

  // What is buffered first, then the rest straight from the inner reader.
  Result<usize> read_to_end(Vec<u8>& out) override {
    const usize buffered = filled_ - pos_;
    out.extend_from_slice(Slice<const u8>(buf_ + pos_, buffered));
    discard_buffer();
    const usize rest = VORX_TRY(inner_.read_to_end(out));
    return core::Ok(buffered + rest);
  }

  Result<usize> read_to_string(String& out) override {
    return append_to_string(
        out, [](void* self, Vec<u8>& bytes) { return static_cast<BufReader*>(self)->read_to_end(bytes); }, this);
  }

  Result<Slice<const u8>> fill_buf() override {
    if (pos_ >= filled_) {
      BorrowedBuf space = BorrowedBuf::uninit(Slice<u8>(buf_, cap_));
      space.set_init(init_);
      Result<void> r = inner_.read_buf(space.unfilled());
      pos_ = 0;
      filled_ = space.len();
      init_ = space.init_len();
      VORX_TRY(std::move(r));
    }
    return core::Ok(Slice<const u8>(buf_ + pos_, filled_ - pos_));
  }

  void consume(usize n) override { pos_ = n > filled_ - pos_ ? filled_ : pos_ + n; }

  Slice<const u8> buffer() const noexcept { return Slice<const u8>(buf_ + pos_, filled_ - pos_); }
  usize capacity() const noexcept { return cap_; }
  void discard_buffer() noexcept { pos_ = filled_ = 0; }
  const R& get_ref() const noexcept { return inner_; }
  R& get_mut() noexcept { return inner_; }

 private:
  u8* buf_ = nullptr;
  usize cap_ = 0;
  usize pos_ = 0;
  usize filled_ = 0;
  usize init_ = 0;
  R inner_;
};

}  // namespace vorx::alloc::io
