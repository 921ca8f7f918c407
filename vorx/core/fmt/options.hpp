// FormattingOptions: what a placeholder asked for (fill, alignment, sign,
// alternate form, zero padding, debug hexadecimal, width, precision).
//
// The flags word has a fixed binary layout because compiled templates carry
// it verbatim:
//
//   bits 0-20  fill character          bit 25  debug lower-case hex ("x?")
//   bit 21     "+"                     bit 26  debug upper-case hex ("X?")
//   bit 22     "-" (carried only)      bit 27  a width is given
//   bit 23     "#" alternate form      bit 28  a precision is given
//   bit 24     "0" zero padding        bits 29-30 alignment: 0 left, 1 right,
//                                                 2 center, 3 not given
//   bit 31     no meaning; preserved
//
// Width and precision are 0 when not given.
#pragma once

#include "vorx/core/base/types.hpp"
#include "vorx/core/option/option.hpp"

namespace vorx::core::fmt {

enum class Alignment : u8 { Left = 0, Right = 1, Center = 2 };

namespace flags {
inline constexpr u32 FILL_MASK = 0x1FFFFF;
inline constexpr u32 SIGN_PLUS = 1u << 21;
inline constexpr u32 SIGN_MINUS = 1u << 22;
inline constexpr u32 ALTERNATE = 1u << 23;
inline constexpr u32 SIGN_AWARE_ZERO_PAD = 1u << 24;
inline constexpr u32 DEBUG_LOWER_HEX = 1u << 25;
inline constexpr u32 DEBUG_UPPER_HEX = 1u << 26;
inline constexpr u32 WIDTH_GIVEN = 1u << 27;
inline constexpr u32 PRECISION_GIVEN = 1u << 28;
inline constexpr u32 ALIGN_SHIFT = 29;
inline constexpr u32 ALIGN_MASK = 3u << ALIGN_SHIFT;
inline constexpr u32 ALIGN_UNKNOWN = 3u << ALIGN_SHIFT;
// Fill " ", alignment not given, nothing else: what a plain "{}" carries.
inline constexpr u32 DEFAULT = 0x60000020;
}  // namespace flags

struct FormattingOptions {
  u32 flags = flags::DEFAULT;
  u16 width = 0;
  u16 precision = 0;

  constexpr char32 get_fill() const noexcept { return static_cast<char32>(flags & flags::FILL_MASK); }
  // The alignment, or None when not given.
  constexpr Option<Alignment> get_align() const noexcept {
    const u32 a = (flags & flags::ALIGN_MASK) >> flags::ALIGN_SHIFT;
    if (a == 3) return None;
    return Some(static_cast<Alignment>(a));
  }
  constexpr Option<u16> get_width() const noexcept {
    if (flags & flags::WIDTH_GIVEN) return Some(width);
    return None;
  }
  constexpr Option<u16> get_precision() const noexcept {
    if (flags & flags::PRECISION_GIVEN) return Some(precision);
    return None;
  }
  constexpr bool get_sign_plus() const noexcept { return flags & flags::SIGN_PLUS; }
  constexpr bool get_sign_minus() const noexcept { return flags & flags::SIGN_MINUS; }
  constexpr bool get_alternate() const noexcept { return flags & flags::ALTERNATE; }
  constexpr bool get_sign_aware_zero_pad() const noexcept { return flags & flags::SIGN_AWARE_ZERO_PAD; }
  constexpr bool get_debug_lower_hex() const noexcept { return flags & flags::DEBUG_LOWER_HEX; }
  constexpr bool get_debug_upper_hex() const noexcept { return flags & flags::DEBUG_UPPER_HEX; }

  constexpr FormattingOptions& fill(char32 c) noexcept {
    flags = (flags & ~flags::FILL_MASK) | (static_cast<u32>(c) & flags::FILL_MASK);
    return *this;
  }
  constexpr FormattingOptions& align(Option<Alignment> a) noexcept {
    const u32 bits = a.is_some() ? static_cast<u32>(*a) : 3u;
    flags = (flags & ~flags::ALIGN_MASK) | (bits << flags::ALIGN_SHIFT);
    return *this;
  }
  constexpr FormattingOptions& width_opt(Option<u16> w) noexcept {
    set_bit(flags::WIDTH_GIVEN, w.is_some());
    width = w.is_some() ? *w : 0;
    return *this;
  }
  constexpr FormattingOptions& precision_opt(Option<u16> p) noexcept {
    set_bit(flags::PRECISION_GIVEN, p.is_some());
    precision = p.is_some() ? *p : 0;
    return *this;
  }
  constexpr FormattingOptions& sign_plus(bool on) noexcept { return set_bit(flags::SIGN_PLUS, on); }
  constexpr FormattingOptions& sign_minus(bool on) noexcept { return set_bit(flags::SIGN_MINUS, on); }
  constexpr FormattingOptions& alternate(bool on) noexcept { return set_bit(flags::ALTERNATE, on); }
  constexpr FormattingOptions& sign_aware_zero_pad(bool on) noexcept {
    return set_bit(flags::SIGN_AWARE_ZERO_PAD, on);
  }
  constexpr FormattingOptions& debug_lower_hex(bool on) noexcept {
    return set_bit(flags::DEBUG_LOWER_HEX, on);
  }
  constexpr FormattingOptions& debug_upper_hex(bool on) noexcept {
    return set_bit(flags::DEBUG_UPPER_HEX, on);
  }

  friend constexpr bool operator==(const FormattingOptions&, const FormattingOptions&) noexcept = default;

 private:
  constexpr FormattingOptions& set_bit(u32 bit, bool on) noexcept {
    flags = on ? (flags | bit) : (flags & ~bit);
    return *this;
  }
};

static_assert(sizeof(FormattingOptions) == 8);

}  // namespace vorx::core::fmt
