// BorrowedBuf: a byte region lent to a reader, which need not be
// initialised, and BorrowedCursor, the reader's way of writing into it.
//
//   u8 storage[4096];                     // not zeroed
//   auto buf = vorx::io::BorrowedBuf::uninit(vorx::Slice<vorx::u8>(storage, sizeof storage));
//   reader.read_buf(buf.unfilled()).unwrap();
//   use(buf.filled());                     // what the reader produced
//
// The buffer tracks three lengths over its region:
//
//   [0, len)              filled: the bytes readers have produced
//   [len, init_len)       initialised, not filled yet
//   [init_len, capacity)  possibly never written
//
// with len <= init_len <= capacity at all times. A reader that writes
// straight into memory (a read system call) takes the whole unfilled space;
// one that may look at what it is lent (a plain Read::read) is given only
// initialised bytes, and ensure_init() zeroes the rest once: the buffer
// remembers what was initialised, so reusing it after clear() zeroes nothing
// again.
#pragma once

#include <string.h>

#include "vorx/core/base/types.hpp"
#include "vorx/core/panicking/panicking.hpp"
#include "vorx/core/slice/slice.hpp"

namespace vorx::core::io {

class BorrowedCursor;

class BorrowedBuf {
 public:
  // Over `buf`, all of whose bytes are initialised.
  constexpr explicit BorrowedBuf(Slice<u8> buf) noexcept : BorrowedBuf(buf, buf.size()) {}
  // Over `storage`, whose bytes need not be initialised.
  static constexpr BorrowedBuf uninit(Slice<u8> storage) noexcept { return BorrowedBuf(storage, 0); }

  // Cursors point at the buffer: it stays where it was made.
  BorrowedBuf(const BorrowedBuf&) = delete;
  BorrowedBuf& operator=(const BorrowedBuf&) = delete;

  constexpr usize capacity() const noexcept { return cap_; }
  // The filled length.
  constexpr usize len() const noexcept { return filled_; }
  constexpr bool is_empty() const noexcept { return filled_ == 0; }
  // How many bytes from the start are known to be initialised.
  constexpr usize init_len() const noexcept { return init_; }

  constexpr Slice<const u8> filled() const noexcept { return Slice<const u8>(data_, filled_); }
  constexpr Slice<u8> filled_mut() const noexcept { return Slice<u8>(data_, filled_); }

  // A cursor over the unfilled space; what it writes extends filled().
  constexpr BorrowedCursor unfilled() noexcept;

  // Empties the filled part; what was initialised stays so.
  constexpr BorrowedBuf& clear() noexcept {
    filled_ = 0;
    return *this;
  }

  // Records that the first `n` bytes are initialised (the caller wrote
  // them). Never lowers what is recorded; beyond the capacity panics.
  constexpr BorrowedBuf& set_init(usize n, const panicking::Location& loc = panicking::Location::caller()) {
    if (n > cap_) [[unlikely]]
      panicking::panic("BorrowedBuf::set_init beyond the capacity", loc);
    if (n > init_) init_ = n;
    return *this;
  }

 private:
  friend class BorrowedCursor;
  constexpr BorrowedBuf(Slice<u8> storage, usize init) noexcept
      : data_(storage.data()), cap_(storage.size()), init_(init) {}

  u8* data_;
  usize cap_;
  usize filled_ = 0;
  usize init_;
};

// The writable end of a BorrowedBuf. Copies write to the same buffer; each
// counts what was written since it (or the cursor it was copied from) was
// made.
class BorrowedCursor {
 public:
  constexpr explicit BorrowedCursor(BorrowedBuf& buf) noexcept : buf_(&buf), start_(buf.filled_) {}

  // Room left: the unfilled length.
  constexpr usize capacity() const noexcept { return buf_->cap_ - buf_->filled_; }
  // Bytes written through this cursor (and its copies) since it was made.
  constexpr usize written() const noexcept { return buf_->filled_ - start_; }
  // A cursor over the same buffer that counts from here.
  constexpr BorrowedCursor reborrow() const noexcept { return BorrowedCursor(*buf_); }

  // The unfilled bytes already initialised: any reader may be given these.
  constexpr Slice<const u8> init_ref() const noexcept {
    return Slice<const u8>(buf_->data_ + buf_->filled_, buf_->init_ - buf_->filled_);
  }
  constexpr Slice<u8> init_mut() const noexcept {
    return Slice<u8>(buf_->data_ + buf_->filled_, buf_->init_ - buf_->filled_);
  }
  // The bytes past what is initialised, to be written and not read.
  constexpr Slice<u8> uninit_mut() const noexcept {
    return Slice<u8>(buf_->data_ + buf_->init_, buf_->cap_ - buf_->init_);
  }
  // The whole unfilled space, partly uninitialised: for writing only (a
  // read system call), followed by advance().
  constexpr Slice<u8> as_mut() const noexcept { return Slice<u8>(buf_->data_ + buf_->filled_, capacity()); }

  // Zeroes the uninitialised part, so that all of the unfilled space is
  // initialised.
  BorrowedCursor& ensure_init() noexcept {
    const Slice<u8> rest = uninit_mut();
    if (rest.size() != 0) memset(rest.data(), 0, rest.size());
    buf_->init_ = buf_->cap_;
    return *this;
  }

  // Records that the first `n` unfilled bytes were initialised by the
  // caller. Never lowers what is recorded; beyond the capacity panics.
  constexpr BorrowedCursor& set_init(usize n, const panicking::Location& loc = panicking::Location::caller()) {
    if (n > capacity()) [[unlikely]]
      panicking::panic("BorrowedCursor::set_init beyond the capacity", loc);
    if (buf_->filled_ + n > buf_->init_) buf_->init_ = buf_->filled_ + n;
    return *this;
  }

  // Marks the first `n` unfilled bytes as filled: the caller wrote them
  // (through as_mut(), say). More than capacity() panics.
  constexpr BorrowedCursor& advance(usize n, const panicking::Location& loc = panicking::Location::caller()) {
    if (n > capacity()) [[unlikely]]
      panicking::panic("BorrowedCursor::advance beyond the capacity", loc);
    buf_->filled_ += n;
    if (buf_->filled_ > buf_->init_) buf_->init_ = buf_->filled_;
    return *this;
  }

  // Copies `bytes` into the unfilled space and fills them. More than
  // capacity() panics, writing nothing. `bytes` may not overlap the space.
  BorrowedCursor& append(Slice<const u8> bytes, const panicking::Location& loc = panicking::Location::caller()) {
    if (bytes.size() > capacity()) [[unlikely]]
      panicking::panic("BorrowedCursor::append beyond the capacity", loc);
    if (bytes.size() != 0) memcpy(buf_->data_ + buf_->filled_, bytes.data(), bytes.size());
    return advance(bytes.size(), loc);
  }

 private:
  BorrowedBuf* buf_;
  usize start_;
};

constexpr BorrowedCursor BorrowedBuf::unfilled() noexcept { return BorrowedCursor(*this); }

}  // namespace vorx::core::io
