// String: growable UTF-8 text on the library heap.
//
//   String s = String::from("abc");
//   s.push_str("def");
//   s.push(U'é');
//   s += "!";
//   String t = s + " and more";
//   std::string_view v = s;
//   std::string copy(s);                       // and String::from(copy) back
//
// Strings compare and order bytewise (with each other and with Str) and
// hash as the standard strings do, so they can key std containers.
#pragma once

#include <compare>
#include <string_view>
#include <utility>

#include "vorx/alloc/vec/vec.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/fmt/fwd.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/core/str/str.hpp"
#include "vorx/core/str/utf8.hpp"

namespace vorx::alloc {

class String {
 public:
  String() noexcept = default;
  static String with_capacity(usize capacity) {
    String s;
    s.bytes_.reserve_exact(capacity);
    return s;
  }
  static String from(Str text) {
    String s = with_capacity(text.size());
    s.push_str(text);
    return s;
  }
  // Takes bytes that the caller knows to be UTF-8.
  static String from_utf8_unchecked(Vec<u8> bytes) noexcept {
    String s;
    s.bytes_ = std::move(bytes);
    return s;
  }

  // Never null: an empty String without a block views "", as Str() does.
  const char* data() const noexcept {
    return bytes_.data() != nullptr ? reinterpret_cast<const char*>(bytes_.data()) : "";
  }
  usize size() const noexcept { return bytes_.size(); }
  usize len() const noexcept { return bytes_.size(); }
  usize capacity() const noexcept { return bytes_.capacity(); }
  bool is_empty() const noexcept { return bytes_.is_empty(); }
  Str as_str() const noexcept { return Str(data(), size()); }
  operator Str() const noexcept { return as_str(); }
  operator std::string_view() const noexcept { return {data(), size()}; }
  const Vec<u8>& as_bytes() const noexcept { return bytes_; }
  // The bytes for in-place editing; the caller keeps them UTF-8.
  Vec<u8>& as_mut_vec() noexcept { return bytes_; }
  Vec<u8> into_bytes() && noexcept { return std::move(bytes_); }

  void reserve(usize additional) { bytes_.reserve(additional); }
  void clear() noexcept { bytes_.clear(); }
  void push_str(Str text) { bytes_.extend_from_slice(Slice<const u8>(text.bytes(), text.size())); }
  // Appends one character as UTF-8. A char32 that is not a Unicode scalar
  // value (a surrogate, or above U+10FFFF) appends U+FFFD, as formatting a
  // char32 does, so a String always holds well-formed UTF-8.
  void push(char32 c) {
    u8 buf[core::str::utf8::MAX_LEN];
    bytes_.extend_from_slice(Slice<const u8>(buf, core::str::utf8::encode(c, buf)));
  }

  // A String is a formatting sink that never fails: vorx::write<"...">(s, ...)
  // appends.
  core::fmt::Result write_str(Str text) {
    push_str(text);
    return core::Ok();
  }
  core::fmt::Result write_char(char32 c) {
    push(c);
    return core::Ok();
  }

  // Room for `n` more bytes at the end, for a writer that fills them in
  // place and then adds them with commit_tail (the formatting front end
  // writes integers this way, without a copy).
  char* reserve_tail(usize n) {
    bytes_.reserve(n);
    return reinterpret_cast<char*>(bytes_.data()) + bytes_.size();
  }
  // Adds `n` bytes written into the room reserve_tail gave (UTF-8).
  void commit_tail(usize n) noexcept { bytes_.set_len(bytes_.size() + n); }
  // The room at the end without growing: capacity() - len().
  usize tail_room() const noexcept { return bytes_.capacity() - bytes_.size(); }

  // Appends `text`, which may be (a part of) this string.
  String& operator+=(Str text) {
    push_str(text);
    return *this;
  }
  friend String operator+(String lhs, Str rhs) {
    lhs.push_str(rhs);
    return lhs;
  }

  friend bool operator==(const String& a, const String& b) noexcept { return a.as_str() == b.as_str(); }
  friend bool operator==(const String& a, Str b) noexcept { return a.as_str() == b; }
  friend std::strong_ordering operator<=>(const String& a, const String& b) noexcept {
    return a.as_str() <=> b.as_str();
  }
  friend std::strong_ordering operator<=>(const String& a, Str b) noexcept { return a.as_str() <=> b; }

 private:
  Vec<u8> bytes_;
};

}  // namespace vorx::alloc

namespace vorx {
using alloc::String;
}

template <>
struct std::hash<vorx::alloc::String> {
  std::size_t operator()(const vorx::alloc::String& s) const noexcept {
    return std::hash<std::string_view>{}(s);
  }
};
