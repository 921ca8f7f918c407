// Byte strings and text forms as std::string, for comparing in tests.
#pragma once

#include <string>
#include <string_view>

#include "vorx/alloc/vec/vec.hpp"
#include "vorx/core/slice/slice.hpp"
#include "vorx/fmt.hpp"

namespace vorx::testing {

inline Slice<const u8> bytes(std::string_view s) { return {reinterpret_cast<const u8*>(s.data()), s.size()}; }
inline Vec<u8> vec(std::string_view s) {
  Vec<u8> v;
  v.extend_from_slice(bytes(s));
  return v;
}
inline std::string text(Slice<const u8> b) { return std::string(reinterpret_cast<const char*>(b.data()), b.size()); }

// "{}" and "{:?}" of a value.
template <class T>
std::string display(const T& v) {
  const String s = vorx::format<"{}">(v);
  return std::string(s.data(), s.size());
}
template <class T>
std::string debug(const T& v) {
  const String s = vorx::format<"{:?}">(v);
  return std::string(s.data(), s.size());
}

}  // namespace vorx::testing
