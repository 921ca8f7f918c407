// What every fuzz target shares: reading typed values off the input, a sink
// that collects formatted text, and the check that stops the run.
#pragma once

#include <stdio.h>
#include <string.h>

#include <string>
#include <string_view>

#include "vorx/fmt.hpp"

namespace vorx::fuzz {

// Reads values off the input front to back; past its end every read is 0,
// so a short input is still a complete (if dull) case.
class FuzzInput {
 public:
  FuzzInput(const unsigned char* data, size_t size) noexcept : p_(data), end_(data + size) {}

  template <class T>
  T take() noexcept {
    T v{};
    const size_t n = size_t(end_ - p_) < sizeof(T) ? size_t(end_ - p_) : sizeof(T);
    memcpy(&v, p_, n);
    p_ += n;
    return v;
  }
  // A value in [0, bound).
  unsigned below(unsigned bound) noexcept { return bound == 0 ? 0 : take<unsigned char>() % bound; }
  bool empty() const noexcept { return p_ == end_; }
  size_t remaining() const noexcept { return size_t(end_ - p_); }

 private:
  const unsigned char* p_;
  const unsigned char* end_;
};

// Appends the UTF-8 form of a scalar value (the target's own, independent
// of the encoder under test).
inline void append_utf8(std::string& out, char32_t c) {
  const unsigned v = unsigned(c);
  if (v < 0x80) {
    out += char(v);
  } else if (v < 0x800) {
    out += char(0xC0 | (v >> 6));
    out += char(0x80 | (v & 0x3F));
  } else if (v < 0x10000) {
    out += char(0xE0 | (v >> 12));
    out += char(0x80 | ((v >> 6) & 0x3F));
    out += char(0x80 | (v & 0x3F));
  } else {
    out += char(0xF0 | (v >> 18));
    out += char(0x80 | ((v >> 12) & 0x3F));
    out += char(0x80 | ((v >> 6) & 0x3F));
    out += char(0x80 | (v & 0x3F));
  }
}

// A Unicode scalar value from any 32 bits.
inline char32_t scalar_from(unsigned raw) {
  unsigned c = raw % 0x110000;
  if (c >= 0xD800 && c < 0xE000) c -= 0x800;
  return char32_t(c);
}

// Collects what is written into it.
struct StringSink {
  std::string text;
  core::fmt::Result write_str(core::Str s) {
    text.append(s.data(), s.size());
    return core::Ok();
  }
};

// Stops the run with a report when `ok` is false: libFuzzer keeps the input
// that did it, and a replay of the corpus fails.
inline void check(bool ok, const char* what, std::string_view got = "", std::string_view want = "") {
  if (ok) return;
  fprintf(stderr, "fuzz check failed: %s\n  got:  \"%.*s\"\n  want: \"%.*s\"\n", what, int(got.size()),
          got.data(), int(want.size()), want.data());
  __builtin_trap();
}

}  // namespace vorx::fuzz
