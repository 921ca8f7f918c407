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
inline constexpr u32 kFillMask = 0x1FFFFF;
inline constexpr u32 kSignPlus = 1u << 21;
inline constexpr u32 kSignMinus = 1u << 22;
inline constexpr u32 kAlternate = 1u << 23;
inline constexpr u32 kSignAwareZeroPad = 1u << 24;
inline constexpr u32 kDebugLowerHex = 1u << 25;
inline constexpr u32 kDebugUpperHex = 1u << 26;
inline constexpr u32 kWidthGiven = 1u << 27;
inline constexpr u32 kPrecisionGiven = 1u << 28;
inline constexpr u32 kAlignShift = 29;
inline constexpr u32 kAlignMask = 3u << kAlignShift;
inline constexpr u32 kAlignUnknown = 3u << kAlignShift;
// Fill " ", alignment not given, nothing else: what a plain "{}" carries.
inline constexpr u32 kDefault = 0x60000020;
}  // namespace flags

struct FormattingOptions {
  u32 flags = flags::kDefault;
  u16 width = 0;
  u16 precision = 0;

  constexpr char32 get_fill() const noexcept { return static_cast<char32>(flags & flags::kFillMask); }
  // The alignment, or None when not given.
  constexpr Option<Alignment> get_align() const noexcept {
    const u32 a = (flags & flags::kAlignMask) >> flags::kAlignShift;
    if (a == 3) return None;
    return Some(static_cast<Alignment>(a));
  }
  constexpr Option<u16> get_width() const noexcept {
    if (flags & flags::kWidthGiven) return Some(width);
    return None;
  }
  constexpr Option<u16> get_precision() const noexcept {
    if (flags & flags::kPrecisionGiven) return Some(precision);
    return None;
  }
  constexpr bool get_sign_plus() const noexcept { return flags & flags::kSignPlus; }
  constexpr bool get_sign_minus() const noexcept { return flags & flags::kSignMinus; }
  constexpr bool get_alternate() const noexcept { return flags & flags::kAlternate; }
  constexpr bool get_sign_aware_zero_pad() const noexcept { return flags & flags::kSignAwareZeroPad; }
  constexpr bool get_debug_lower_hex() const noexcept { return flags & flags::kDebugLowerHex; }
  constexpr bool get_debug_upper_hex() const noexcept { return flags & flags::kDebugUpperHex; }

  constexpr FormattingOptions& fill(char32 c) noexcept {
    flags = (flags & ~flags::kFillMask) | (static_cast<u32>(c) & flags::kFillMask);
    return *this;
  }
  constexpr FormattingOptions& align(Option<Alignment> a) noexcept {
    const u32 bits = a.is_some() ? static_cast<u32>(*a) : 3u;
    flags = (flags & ~flags::kAlignMask) | (bits << flags::kAlignShift);
    return *this;
  }
  constexpr FormattingOptions& width_opt(Option<u16> w) noexcept {
    set_bit(flags::kWidthGiven, w.is_some());
    width = w.is_some() ? *w : 0;
    return *this;
  }
  constexpr FormattingOptions& precision_opt(Option<u16> p) noexcept {
    set_bit(flags::kPrecisionGiven, p.is_some());
    precision = p.is_some() ? *p : 0;
    return *this;
  }
  constexpr FormattingOptions& sign_plus(bool on) noexcept { return set_bit(flags::kSignPlus, on); }
  constexpr FormattingOptions& sign_minus(bool on) noexcept { return set_bit(flags::kSignMinus, on); }
  constexpr FormattingOptions& alternate(bool on) noexcept { return set_bit(flags::kAlternate, on); }
  constexpr FormattingOptions& sign_aware_zero_pad(bool on) noexcept {
    return set_bit(flags::kSignAwareZeroPad, on);
  }
  constexpr FormattingOptions& debug_lower_hex(bool on) noexcept {
    return set_bit(flags::kDebugLowerHex, on);
  }
  constexpr FormattingOptions& debug_upper_hex(bool on) noexcept {
    return set_bit(flags::kDebugUpperHex, on);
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
