/*
 * Works on strings of arbitrary bytes that may or may not be UTF-8. The boundary test decides
 * where such bytes may be cut, and the splitting and truncating methods consult it before they
 * reach the panic helper. Strict conversions to text validate first, while case changes touch
 * ASCII letters alone and so keep both length and UTF-8 validity.
 */
#include "vorx/std/ffi/os_str.hpp"

#include "vorx/core/ffi/utf8_chunks.hpp"
#include "vorx/core/fmt/compile/format_args.hpp"
#include "vorx/core/panicking/panicking.hpp"
#include "vorx/core/str/from_utf8.hpp"

namespace vorx::ffi {

namespace {
inline u8 ascii_lower(u8 b) noexcept { return (b >= 'A' && b <= 'Z') ? static_cast<u8>(b | 0x20) : b; }
inline u8 ascii_upper(u8 b) noexcept { return (b >= 'a' && b <= 'z') ? static_cast<u8>(b & ~0x20) : b; }
}  // namespace

// In the bytes FF C3 A9, index 1 passes because C3 A9 is well formed from there. Index 2 fails: A9
// starts no sequence and FF C3 does not end one.
bool is_os_str_boundary(Slice<const u8> bytes, usize index) noexcept {
  const usize n = bytes.size();
  if (index == 0 || index == n) return true;
  if (index > n) return false;
  const u8* p = bytes.data();
  if (p[index - 1] < 0x80 || p[index] < 0x80) return true;
  // A well-formed sequence starts here...
  const usize ahead = n - index < 4 ? n - index : 4;
  if (core::str::well_formed_prefix(Slice<const u8>(p + index, ahead)) != 0) return true;
  // ...or one of two to four bytes ends here.
  for (usize k = 2; k <= 4 && k <= index; ++k)
    if (core::str::well_formed_prefix(Slice<const u8>(p + index - k, k)) == k) return true;
  return false;
}

void panic_not_boundary(usize index, const core::panicking::Location& location) {
  core::panicking::panic_fmt(vorx::format_args<"byte index {} is not an OsStr boundary">(index), location);
}

Option<Str> OsStr::to_str() const noexcept {
  const auto text = core::str::from_utf8(as_bytes());
  if (text.is_err()) return None;
  return Some(text.value());
}

String OsStr::to_string_lossy() const {
  String out = String::with_capacity(size_);
  // Replacements can outgrow the initial capacity: the bytes 'a', FF, 'b' are three going in but
  // five coming out.
  for (const core::ffi::Utf8Chunk& c : core::ffi::Utf8Chunks(as_bytes())) {
    out.push_str(c.valid);
    if (!c.invalid.is_empty()) out.push(U'\uFFFD');
  }
  return out;
}

bool OsStr::eq_ignore_ascii_case(OsStr other) const noexcept {
  if (size_ != other.size_) return false;
  for (usize i = 0; i < size_; ++i)
    if (ascii_lower(data()[i]) != ascii_lower(other.data()[i])) return false;
  return true;
}

void OsString::push(OsStr s) {
  const u8* src = s.data();
  const usize n = s.size();
  if (n == 0) return;
  // A view of this buffer must be read after growth has moved it.
  const auto at = reinterpret_cast<uintptr_t>(src);
  const auto base = reinterpret_cast<uintptr_t>(bytes_.data());
  // Addresses are compared as integers because the order of pointers into unrelated buffers is
  // unspecified; the capacity test rules out a buffer not yet allocated.
  const bool inside = bytes_.capacity() != 0 && at >= base && at < base + bytes_.capacity();
  const usize offset = inside ? at - base : 0;
  bytes_.reserve(n);
  if (inside) src = bytes_.data() + offset;
  std::memmove(bytes_.data() + bytes_.size(), src, n);
  bytes_.set_len(bytes_.size() + n);
}

void OsString::make_ascii_lowercase() noexcept {
  for (u8& b : bytes_) b = ascii_lower(b);
}

void OsString::make_ascii_uppercase() noexcept {
  for (u8& b : bytes_) b = ascii_upper(b);
}

core::Result<String, OsString> OsString::into_string() && {
  if (core::str::from_utf8(bytes_.as_slice()).is_err()) return core::Err(std::move(*this));
  // The buffer moves into the String without a copy, and skipping validation here relies on the
  // check just above.
  return core::Ok(String::from_utf8_unchecked(std::move(bytes_)));
}

}  // namespace vorx::ffi
