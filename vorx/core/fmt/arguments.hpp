// Arguments: a pre-compiled formatting template with its arguments.
//
// Two machine words. The static form is a plain text: word 0 points at the
// UTF-8 bytes and word 1 holds (length << 1) | 1. The template form has word
// 0 pointing at the byte-coded template and word 1 at the argument array,
// whose even address leaves the low bit clear.
//
// Compiled code builds these directly; C++ code gets them from
// vorx::format_args<"...">(...).
#pragma once

#include "vorx/core/base/types.hpp"
#include "vorx/core/fmt/fwd.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::core::fmt {

// One argument slot (two words): a value with the function that formats it,
// or a count (a width or precision taken from the arguments), marked by a
// null value pointer.
struct Argument {
  const void* value;
  union {
    FmtFn format;
    usize count;
  };

  template <class T>
  static constexpr Argument of(const T& v, FmtFn fn) noexcept {
    Argument a{};
    a.value = &v;
    a.format = fn;
    return a;
  }
  static constexpr Argument from_count(u16 n) noexcept {
    Argument a{};
    a.value = nullptr;
    a.count = n;
    return a;
  }
  constexpr bool is_count() const noexcept { return value == nullptr; }
};

static_assert(sizeof(Argument) == 2 * sizeof(void*));

class Arguments {
 public:
  // The static form: a single text.
  static constexpr Arguments from_str(Str text) noexcept {
    return Arguments(text.data(), (text.size() << 1) | 1);
  }
  // The template form: byte code and the argument array it refers to.
  static Arguments from_template(const u8* byte_code, const Argument* args) noexcept {
    return Arguments(byte_code, reinterpret_cast<usize>(args));
  }

  constexpr bool is_static() const noexcept { return (word1_ & 1) != 0; }
  // The text of the static form.
  constexpr Option<Str> as_str() const noexcept {
    if (!is_static()) return None;
    return Some(Str(static_cast<const char*>(word0_), word1_ >> 1));
  }
  const u8* template_bytes() const noexcept { return static_cast<const u8*>(word0_); }
  const Argument* args() const noexcept { return reinterpret_cast<const Argument*>(word1_); }

 private:
  constexpr Arguments(const void* word0, usize word1) noexcept : word0_(word0), word1_(word1) {}

  const void* word0_;
  usize word1_;
};

static_assert(sizeof(Arguments) == 2 * sizeof(void*));

}  // namespace vorx::core::fmt
