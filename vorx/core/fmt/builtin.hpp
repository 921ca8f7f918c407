// The formatting traits of the built-in types: integers of every width (all
// nine traits but Pointer), bool, characters, text, pointers, and the
// engine's own Error and Arguments.
//
//   integers  Display, Debug ("x?"/"X?" switch to hexadecimal), LowerHex,
//             UpperHex, Octal, Binary (signed values as their own width's bit
//             pattern), LowerExp, UpperExp ("1.234e3")
//   bool      Display and Debug: "true" / "false", padded
//   char32_t  Display: the character, padded; Debug: quoted and escaped
//   char      as char32_t of its byte value
//   Str, string literals, const char*, char*
//             Display: the text, padded; Debug: quoted and escaped
//   T*        Pointer: "0x" and hexadecimal ("{:p}"); Debug as Pointer
#pragma once

#include <type_traits>

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/fmt/arguments.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/fmt/fwd.hpp"
#include "vorx/core/fmt/options.hpp"
#include "vorx/core/fmt/traits.hpp"
#include "vorx/core/num/fmt/digits.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::core::fmt {

// ------------------------------------------------------------------ renderers
namespace num {
// Decimal digits of a magnitude; `is_nonnegative` chooses the sign.
VORX_API Result fmt_u64(u64 magnitude, bool is_nonnegative, Formatter& f);
VORX_API Result fmt_u128(u128 magnitude, bool is_nonnegative, Formatter& f);
// Hexadecimal, octal and binary of a bit pattern.
VORX_API Result fmt_hex_u64(u64 bits, bool upper, Formatter& f);
VORX_API Result fmt_hex_u128(u128 bits, bool upper, Formatter& f);
VORX_API Result fmt_octal_u64(u64 bits, Formatter& f);
VORX_API Result fmt_octal_u128(u128 bits, Formatter& f);
VORX_API Result fmt_binary_u64(u64 bits, Formatter& f);
VORX_API Result fmt_binary_u128(u128 bits, Formatter& f);
// The exponent form "1.234e3" of a magnitude.
namespace internal {
VORX_API Result exp_u64(u64 magnitude, bool is_nonnegative, bool upper, Formatter& f);
VORX_API Result exp_u128(u128 magnitude, bool is_nonnegative, bool upper, Formatter& f);
}  // namespace internal
using internal::exp_u128;
// Debug: hexadecimal when the formatter's debug-hex flags say so, else decimal.
VORX_API Result debug_u64(u64 bits, u64 magnitude, bool is_nonnegative, Formatter& f);
VORX_API Result debug_u128(u128 bits, u128 magnitude, bool is_nonnegative, Formatter& f);
}  // namespace num

VORX_API Result fmt_bool(bool value, Formatter& f);
VORX_API Result fmt_char(char32 c, Formatter& f);
VORX_API Result debug_char(char32 c, Formatter& f);
VORX_API Result fmt_str(Str text, Formatter& f);
VORX_API Result debug_str(Str text, Formatter& f);
VORX_API Result fmt_arguments(const Arguments& args, Formatter& f);
VORX_API Result fmt_error_display(Formatter& f);
VORX_API Result fmt_error_debug(Formatter& f);

// ------------------------------------------------------------------ integers
// The integer types, 128-bit ones included (which the standard traits leave
// out in strict mode).
template <class T>
concept Integer = (std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                   !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> &&
                   !std::is_same_v<T, char32_t> && !std::is_same_v<T, wchar_t>) ||
                  std::is_same_v<T, i128> || std::is_same_v<T, u128>;

namespace num::internal {
template <class T>
using Bits = std::conditional_t<(sizeof(T) > 8), u128, u64>;

template <class T>
constexpr bool is_signed_integer = std::is_same_v<T, i128> || (std::is_integral_v<T> && std::is_signed_v<T>);

// The unsigned type of the same width.
template <class T>
struct Unsigned {
  using type = std::make_unsigned_t<T>;
};
template <>
struct Unsigned<i128> {
  using type = u128;
};
template <>
struct Unsigned<u128> {
  using type = u128;
};
template <class T>
using UnsignedOf = typename Unsigned<T>::type;

// The magnitude of a value (two's complement, so the most negative works).
template <class T>
constexpr Bits<T> magnitude(T v) noexcept {
  using U = UnsignedOf<T>;
  if constexpr (is_signed_integer<T>) {
    return v < 0 ? static_cast<Bits<T>>(static_cast<U>(U{0} - static_cast<U>(v)))
                 : static_cast<Bits<T>>(static_cast<U>(v));
  } else {
    return static_cast<Bits<T>>(v);
  }
}
// The value's own-width bit pattern, widened with zeros.
template <class T>
constexpr Bits<T> bits(T v) noexcept {
  return static_cast<Bits<T>>(static_cast<UnsignedOf<T>>(v));
}
template <class T>
constexpr bool nonnegative(T v) noexcept {
  if constexpr (is_signed_integer<T>) return v >= 0;
  else return true;
}
}  // namespace num::internal

template <Integer T>
struct Display<T, void> {
  static Result fmt(const T& v, Formatter& f) {
    if constexpr (sizeof(T) > 8) {
      return num::fmt_u128(num::internal::magnitude(v), num::internal::nonnegative(v), f);
    } else {
      // Without width or "+" the number is its sign and digits, written at once.
      if ((f.options().flags & (flags::WIDTH_GIVEN | flags::SIGN_PLUS)) == 0) [[likely]] {
        char buf[core::num::imp::fmt::MAX_U64_DIGITS + 1];
        buf[0] = '-';  // the first digit overwrites it for a nonnegative number
        const usize sign = num::internal::nonnegative(v) ? 0 : 1;
        const unsigned digits = core::num::imp::fmt::write_decimal(num::internal::magnitude(v), buf + sign);
        return f.write_str(Str(buf, sign + digits));
      }
      return num::fmt_u64(num::internal::magnitude(v), num::internal::nonnegative(v), f);
    }
  }
};
template <Integer T>
struct Debug<T, void> {
  static Result fmt(const T& v, Formatter& f) {
    if constexpr (sizeof(T) > 8)
      return num::debug_u128(num::internal::bits(v), num::internal::magnitude(v), num::internal::nonnegative(v), f);
    else
      return num::debug_u64(num::internal::bits(v), num::internal::magnitude(v), num::internal::nonnegative(v), f);
  }
};
template <Integer T>
struct LowerHex<T, void> {
  static Result fmt(const T& v, Formatter& f) {
    if constexpr (sizeof(T) > 8) return num::fmt_hex_u128(num::internal::bits(v), false, f);
    else return num::fmt_hex_u64(num::internal::bits(v), false, f);
  }
};
template <Integer T>
struct UpperHex<T, void> {
  static Result fmt(const T& v, Formatter& f) {
    if constexpr (sizeof(T) > 8) return num::fmt_hex_u128(num::internal::bits(v), true, f);
    else return num::fmt_hex_u64(num::internal::bits(v), true, f);
  }
};
template <Integer T>
struct Octal<T, void> {
  static Result fmt(const T& v, Formatter& f) {
    if constexpr (sizeof(T) > 8) return num::fmt_octal_u128(num::internal::bits(v), f);
    else return num::fmt_octal_u64(num::internal::bits(v), f);
  }
};
template <Integer T>
struct Binary<T, void> {
  static Result fmt(const T& v, Formatter& f) {
    if constexpr (sizeof(T) > 8) return num::fmt_binary_u128(num::internal::bits(v), f);
    else return num::fmt_binary_u64(num::internal::bits(v), f);
  }
};
template <Integer T>
struct LowerExp<T, void> {
  static Result fmt(const T& v, Formatter& f) {
    if constexpr (sizeof(T) > 8)
      return num::internal::exp_u128(num::internal::magnitude(v), num::internal::nonnegative(v), false, f);
    else return num::internal::exp_u64(num::internal::magnitude(v), num::internal::nonnegative(v), false, f);
  }
};
template <Integer T>
struct UpperExp<T, void> {
  static Result fmt(const T& v, Formatter& f) {
    if constexpr (sizeof(T) > 8)
      return num::internal::exp_u128(num::internal::magnitude(v), num::internal::nonnegative(v), true, f);
    else return num::internal::exp_u64(num::internal::magnitude(v), num::internal::nonnegative(v), true, f);
  }
};

// ------------------------------------------------------------------ bool, characters
template <>
struct Display<bool> {
  static Result fmt(const bool& v, Formatter& f) { return fmt_bool(v, f); }
};
template <>
struct Debug<bool> {
  static Result fmt(const bool& v, Formatter& f) { return fmt_bool(v, f); }
};
template <>
struct Display<char32_t> {
  static Result fmt(const char32_t& c, Formatter& f) { return fmt_char(c, f); }
};
template <>
struct Debug<char32_t> {
  static Result fmt(const char32_t& c, Formatter& f) { return debug_char(c, f); }
};
template <>
struct Display<char> {
  static Result fmt(const char& c, Formatter& f) { return fmt_char(static_cast<unsigned char>(c), f); }
};
template <>
struct Debug<char> {
  static Result fmt(const char& c, Formatter& f) { return debug_char(static_cast<unsigned char>(c), f); }
};

// ------------------------------------------------------------------ text
template <>
struct Display<Str> {
  static Result fmt(const Str& s, Formatter& f) { return fmt_str(s, f); }
};
template <>
struct Debug<Str> {
  static Result fmt(const Str& s, Formatter& f) { return debug_str(s, f); }
};
template <>
struct Display<std::string_view> {
  static Result fmt(const std::string_view& s, Formatter& f) { return fmt_str(s, f); }
};
template <>
struct Debug<std::string_view> {
  static Result fmt(const std::string_view& s, Formatter& f) { return debug_str(s, f); }
};
// A character array is a string literal: its text ends at the first NUL.
template <usize N>
inline usize array_text_len(const char (&s)[N]) noexcept {
  // memchr rather than strnlen, which clang 14 has no builtin for.
  const void* nul = __builtin_memchr(s, 0, N);
  return nul ? static_cast<usize>(static_cast<const char*>(nul) - s) : N;
}
template <usize N>
struct Display<char[N], void> {
  static Result fmt(const char (&s)[N], Formatter& f) { return fmt_str(Str(s, array_text_len(s)), f); }
};
template <usize N>
struct Debug<char[N], void> {
  static Result fmt(const char (&s)[N], Formatter& f) { return debug_str(Str(s, array_text_len(s)), f); }
};
template <>
struct Display<const char*> {
  static Result fmt(const char* const& s, Formatter& f) { return fmt_str(Str::from_cstr(s), f); }
};
template <>
struct Debug<const char*> {
  static Result fmt(const char* const& s, Formatter& f) { return debug_str(Str::from_cstr(s), f); }
};
template <>
struct Display<char*> {
  static Result fmt(char* const& s, Formatter& f) { return fmt_str(Str::from_cstr(s), f); }
};
template <>
struct Debug<char*> {
  static Result fmt(char* const& s, Formatter& f) { return debug_str(Str::from_cstr(s), f); }
};

// ------------------------------------------------------------------ pointers
template <class T>
struct Pointer<T*, void> {
  static Result fmt(T* const& p, Formatter& f) {
    return pointer_fmt_inner(reinterpret_cast<usize>(p), f);
  }
};
template <class T>
  requires(!std::is_same_v<std::remove_cv_t<T>, char>)
struct Debug<T*, void> {
  static Result fmt(T* const& p, Formatter& f) {
    return pointer_fmt_inner(reinterpret_cast<usize>(p), f);
  }
};

// ------------------------------------------------------------------ the engine's own types
template <>
struct Display<Error> {
  static Result fmt(const Error&, Formatter& f) { return fmt_error_display(f); }
};
template <>
struct Debug<Error> {
  static Result fmt(const Error&, Formatter& f) { return fmt_error_debug(f); }
};
template <>
struct Display<Arguments> {
  static Result fmt(const Arguments& a, Formatter& f) { return fmt_arguments(a, f); }
};
template <>
struct Debug<Arguments> {
  static Result fmt(const Arguments& a, Formatter& f) { return fmt_arguments(a, f); }
};

// A value that arrives already type-erased (its address and formatting
// function); it formats with that function under every trait.
struct Erased {
  const void* value;
  FmtFn fn;
};
template <>
struct Display<Erased> {
  static Result fmt(const Erased& e, Formatter& f) { return e.fn(e.value, f); }
};
template <>
struct Debug<Erased> {
  static Result fmt(const Erased& e, Formatter& f) { return e.fn(e.value, f); }
};

}  // namespace vorx::core::fmt

// Floats: f16, f32, f64.
#include "vorx/core/num/flt2dec/float_fmt.hpp"
