// Str: a borrowed view of UTF-8 text (pointer and byte length, not
// NUL-terminated).
//
// Str is the library's text parameter type. It converts from string
// literals, std::string_view and std::string, and to std::string_view (so
// `std::string(str)` makes a copy); it compares bytewise, hashes as the
// standard strings do (std::hash<Str> equals std::hash<std::string_view> of
// the same bytes), and never owns its bytes.
#pragma once

#include <compare>
#include <iosfwd>
#include <string_view>

#include "vorx/core/base/types.hpp"

namespace vorx::core {

class Str {
 public:
  constexpr Str() noexcept : data_(""), size_(0) {}
  constexpr Str(const char* data, usize size) noexcept : data_(data), size_(size) {}
  // A NUL-terminated text (a string literal, typically); the NUL is not part
  // of the view.
  constexpr Str(const char* cstr) noexcept : data_(cstr), size_(__builtin_strlen(cstr)) {}
  constexpr Str(std::string_view view) noexcept : data_(view.data()), size_(view.size()) {}
  // A view of a std::string's bytes, valid while the string is unchanged.
  template <class Traits, class Alloc>
  constexpr Str(const std::basic_string<char, Traits, Alloc>& text) noexcept
      : data_(text.data()), size_(text.size()) {}

  // The text of a NUL-terminated C string, without the NUL.
  static constexpr Str from_cstr(const char* cstr) noexcept {
    return Str(cstr, __builtin_strlen(cstr));
  }

  constexpr const char* data() const noexcept { return data_; }
  constexpr usize size() const noexcept { return size_; }
  constexpr usize len() const noexcept { return size_; }
  constexpr bool is_empty() const noexcept { return size_ == 0; }
  const u8* bytes() const noexcept { return reinterpret_cast<const u8*>(data_); }

  constexpr const char* begin() const noexcept { return data_; }
  constexpr const char* end() const noexcept { return data_ + size_; }

  constexpr operator std::string_view() const noexcept { return {data_, size_}; }

  // Bytes [from, from + count) without bounds checks; the caller keeps the
  // range inside the text and on character boundaries.
  constexpr Str substr_unchecked(usize from, usize count) const noexcept {
    return Str(data_ + from, count);
  }

  constexpr bool starts_with(Str prefix) const noexcept {
    return prefix.size_ <= size_ && std::string_view(*this).substr(0, prefix.size_) == std::string_view(prefix);
  }
  constexpr bool ends_with(Str suffix) const noexcept {
    return suffix.size_ <= size_ &&
           std::string_view(*this).substr(size_ - suffix.size_) == std::string_view(suffix);
  }

  friend constexpr bool operator==(Str a, Str b) noexcept {
    return std::string_view(a) == std::string_view(b);
  }
  // Bytewise, a shorter prefix first.
  friend constexpr std::strong_ordering operator<=>(Str a, Str b) noexcept {
    return std::string_view(a) <=> std::string_view(b);
  }

 private:
  const char* data_;
  usize size_;
};

}  // namespace vorx::core

namespace vorx {
using core::Str;
}

template <>
struct std::hash<vorx::core::Str> {
  std::size_t operator()(vorx::core::Str s) const noexcept { return std::hash<std::string_view>{}(s); }
};
