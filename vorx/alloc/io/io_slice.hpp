// IoSlice and IoSliceMut: the buffers of a vectored read or write.
//
//   vorx::io::IoSlice parts[] = {vorx::io::IoSlice(header), vorx::io::IoSlice(body)};
//   auto n = out.write_vectored(parts);
//
// Each has exactly the layout of the platform's `struct iovec` (base address,
// then length), so a slice of them goes to readv/writev as it is.
#pragma once

#include "vorx/core/base/types.hpp"
#include "vorx/core/slice/slice.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::alloc::io {

// A borrowed run of bytes to write.
class IoSlice {
 public:
  constexpr IoSlice() noexcept : base_(nullptr), len_(0) {}
  constexpr IoSlice(Slice<const u8> bytes) noexcept
      : base_(const_cast<u8*>(bytes.data())), len_(bytes.size()) {}
  IoSlice(Str text) noexcept
      : base_(reinterpret_cast<u8*>(const_cast<char*>(text.data()))), len_(text.size()) {}

  const u8* data() const noexcept { return base_; }
  usize size() const noexcept { return len_; }
  usize len() const noexcept { return len_; }
  Slice<const u8> as_slice() const noexcept { return Slice<const u8>(base_, len_); }

  // Drops the first `n` bytes (at most the length).
  void advance(usize n) noexcept {
    if (n > len_) n = len_;
    base_ += n;
    len_ -= n;
  }

 private:
  u8* base_;  // the iovec field is not const; writes never store through it
  usize len_;
};

// A borrowed run of bytes to read into.
class IoSliceMut {
 public:
  constexpr IoSliceMut() noexcept : base_(nullptr), len_(0) {}
  constexpr IoSliceMut(Slice<u8> bytes) noexcept : base_(bytes.data()), len_(bytes.size()) {}

  u8* data() const noexcept { return base_; }
  usize size() const noexcept { return len_; }
  usize len() const noexcept { return len_; }
  Slice<u8> as_slice() const noexcept { return Slice<u8>(base_, len_); }

  void advance(usize n) noexcept {
    if (n > len_) n = len_;
    base_ += n;
    len_ -= n;
  }

 private:
  u8* base_;
  usize len_;
};

// Str as bytes, for the byte interfaces.
inline Slice<const u8> as_bytes(Str text) noexcept {
  return Slice<const u8>(reinterpret_cast<const u8*>(text.data()), text.size());
}

}  // namespace vorx::alloc::io
