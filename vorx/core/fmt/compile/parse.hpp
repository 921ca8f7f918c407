// The compile-time format-string parser: a format string becomes its
// literal pieces and placeholders, checked (compile/encode.hpp turns them
// into the engine's byte code).
//
// Syntax of a placeholder:
//   {[index][:[[fill]align][sign][#][0][width][.precision][type]]}
//   align      "<" left, "^" center, ">" right
//   sign       "+" or "-"
//   width, precision   a number, or a count taken from an argument: "{}" (the
//              next one), "{n}" or "n$" (argument n); ".*" takes the
//              precision from the next argument, before the value's own
//   type       "" Display, "?" Debug, "x?" / "X?" Debug in hexadecimal, "x", "X",
//              "o", "b", "e", "E", "p"; "#?" is pretty Debug
// "{{" and "}}" are literal braces.
//
// The string is text: it must be well-formed UTF-8, so a fill is always a
// Unicode scalar value. Every argument must be used, as a value or as a
// count. Every mistake stops compilation at a call to a function in
// `errors` whose name says what is wrong.
#pragma once

#include <array>

#include "vorx/core/base/types.hpp"
#include "vorx/core/fmt/options.hpp"
#include "vorx/core/str/utf8.hpp"

namespace vorx::core::fmt::compile {

// A format string as a template argument: vorx::format<"x = {}">(x).
template <usize N>
struct FormatString {
  char text[N];
  consteval FormatString(const char (&s)[N]) {
    for (usize i = 0; i < N; ++i) text[i] = s[i];
  }
  static constexpr usize size = N - 1;
};

// Mistakes in a format string. Not constexpr, so reaching one in the
// compiler is a compile error that names it.
namespace errors {
void unmatched_closing_brace_write_two_to_print_one();
void placeholder_is_not_closed();
void unknown_format_type_in_placeholder();
void unexpected_character_in_placeholder();
void width_or_precision_is_larger_than_65535();
void argument_index_is_larger_than_65535();
void argument_index_is_too_large();
void fill_character_cannot_be_a_brace();
void format_string_is_not_valid_utf8();
void count_placeholder_in_width_or_precision_is_not_closed();
}  // namespace errors

// The formatting trait a placeholder asks for, and the count slot kind.
enum class Use : u8 {
  Display,
  Debug,
  LowerHex,
  UpperHex,
  Octal,
  Binary,
  LowerExp,
  UpperExp,
  Pointer,
  Count,
};

enum class CountKind : u8 { None, Literal, FromArg };

struct Placeholder {
  u16 arg = 0;
  Use use = Use::Display;
  u32 flags = flags::DEFAULT;
  CountKind width_kind = CountKind::None;
  u16 width = 0;  // the width, or its argument index
  CountKind precision_kind = CountKind::None;
  u16 precision = 0;
};

struct Piece {
  bool literal = false;
  usize begin = 0;  // literal: range in Parsed::text
  usize len = 0;
  Placeholder ph{};
};

// One argument slot: which argument, formatted how (or read as a count).
struct Slot {
  u16 arg = 0;
  Use use = Use::Display;
};

template <usize N>
struct Parsed {
  std::array<char, N + 1> text{};  // literal bytes, braces unescaped
  usize text_len = 0;
  std::array<Piece, N + 1> pieces{};
  usize piece_count = 0;
  usize placeholder_count = 0;
  usize arg_count = 0;  // highest argument index used, plus one
  std::array<bool, N + 1> arg_used{};  // by argument index, below arg_count
  std::array<Slot, 3 * N + 3> slots{};
  usize slot_count = 0;

  // Whether the string uses each of `given` arguments, and no other.
  constexpr bool uses_exactly(usize given) const {
    if (arg_count != given) return false;
    for (usize a = 0; a < given; ++a)
      if (!arg_used[a]) return false;
    return true;
  }

  constexpr usize slot_of(u16 arg, Use use) const {
    for (usize i = 0; i < slot_count; ++i)
      if (slots[i].arg == arg && slots[i].use == use) return i;
    return 0;
  }
};

namespace internal {

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// What a number in a placeholder is: the limit of 65535 has its own message
// for each.
enum class NumberOf : u8 { Count, ArgumentIndex };

template <usize N>
constexpr u16 parse_number(const char (&s)[N], usize& i, usize end, NumberOf what) {
  u32 v = 0;
  while (i < end && is_digit(s[i])) {
    v = v * 10 + static_cast<u32>(s[i] - '0');
    if (v > 0xFFFF) {
      if (what == NumberOf::ArgumentIndex) errors::argument_index_is_larger_than_65535();
      else errors::width_or_precision_is_larger_than_65535();
    }
    ++i;
  }
  return static_cast<u16>(v);
}

constexpr bool is_align(char c) { return c == '<' || c == '^' || c == '>'; }
constexpr u32 align_bits(char c) { return c == '<' ? 0u : c == '>' ? 1u : 2u; }

// A count: a number, or "{}" / "{n}" / "n$" naming an argument.
template <usize N>
constexpr void parse_count(const char (&s)[N], usize& i, usize end, u16& next_auto, CountKind& kind,
                           u16& value) {
  // "n$": the digits name an argument.
  usize k = i;
  while (k < end && is_digit(s[k])) ++k;
  if (k > i && k < end && s[k] == '$') {
    value = parse_number(s, i, end, NumberOf::ArgumentIndex);
    ++i;
    kind = CountKind::FromArg;
    return;
  }
  if (i < end && s[i] == '{') {
    ++i;
    if (i < end && is_digit(s[i])) {
      value = parse_number(s, i, end, NumberOf::ArgumentIndex);
    } else {
      value = next_auto++;
    }
    if (i >= end || s[i] != '}') errors::count_placeholder_in_width_or_precision_is_not_closed();
    ++i;
    kind = CountKind::FromArg;
  } else if (i < end && is_digit(s[i])) {
    value = parse_number(s, i, end, NumberOf::Count);
    kind = CountKind::Literal;
  }
}

// Parses the placeholder whose text (between the braces) is s[i, end).
template <usize N>
constexpr Placeholder parse_placeholder(const char (&s)[N], usize i, usize end, u16& next_auto) {
  Placeholder ph;
  const bool implicit = !(i < end && is_digit(s[i]));
  // With ".*" the precision takes the next argument first, so an implicit
  // value index is given out after it.
  bool star = false;
  for (usize k = i; k + 1 < end; ++k)
    if (s[k] == '.' && s[k + 1] == '*') star = true;
  if (!implicit) ph.arg = parse_number(s, i, end, NumberOf::ArgumentIndex);
  else if (!star) ph.arg = next_auto++;
  if (i == end) return ph;
  if (s[i] != ':') errors::unexpected_character_in_placeholder();
  ++i;

  u32 fill = ' ';
  u32 align = 3;
  u32 bits = 0;
  // [[fill]align]; the whole string is known to be UTF-8 here.
  if (i < end) {
    usize len = 0;
    const char32 c = str::utf8::decode(s + i, &len);
    if (i + len < end && is_align(s[i + len])) {
      if (s[i] == '{' || s[i] == '}') errors::fill_character_cannot_be_a_brace();
      fill = static_cast<u32>(c);
      align = align_bits(s[i + len]);
      i += len + 1;
    } else if (is_align(s[i])) {
      align = align_bits(s[i]);
      ++i;
    }
  }
  if (i < end && s[i] == '+') {
    bits |= flags::SIGN_PLUS;
    ++i;
  } else if (i < end && s[i] == '-') {
    bits |= flags::SIGN_MINUS;
    ++i;
  }
  if (i < end && s[i] == '#') {
    bits |= flags::ALTERNATE;
    ++i;
  }
  // "0" is the flag unless it names argument 0 ("0$").
  if (i < end && s[i] == '0' && !(i + 1 < end && s[i + 1] == '$')) {
    bits |= flags::SIGN_AWARE_ZERO_PAD;
    ++i;
  }
  parse_count(s, i, end, next_auto, ph.width_kind, ph.width);
  if (i < end && s[i] == '.') {
    ++i;
    if (i < end && s[i] == '*') {
      ++i;
      ph.precision_kind = CountKind::FromArg;
      ph.precision = next_auto++;
    } else {
      parse_count(s, i, end, next_auto, ph.precision_kind, ph.precision);
    }
    if (ph.precision_kind == CountKind::None) errors::unexpected_character_in_placeholder();
  }
  if (implicit && star) ph.arg = next_auto++;
  // The type.
  const usize rest = end - i;
  const auto is = [&](const char* t) {
    usize n = 0;
    while (t[n] != 0) ++n;
    if (n != rest) return false;
    for (usize k = 0; k < n; ++k)
      if (s[i + k] != t[k]) return false;
    return true;
  };
  if (is("")) ph.use = Use::Display;
  else if (is("?")) ph.use = Use::Debug;
  else if (is("x?")) ph.use = Use::Debug, bits |= flags::DEBUG_LOWER_HEX;
  else if (is("X?")) ph.use = Use::Debug, bits |= flags::DEBUG_UPPER_HEX;
  else if (is("x")) ph.use = Use::LowerHex;
  else if (is("X")) ph.use = Use::UpperHex;
  else if (is("o")) ph.use = Use::Octal;
  else if (is("b")) ph.use = Use::Binary;
  else if (is("e")) ph.use = Use::LowerExp;
  else if (is("E")) ph.use = Use::UpperExp;
  else if (is("p")) ph.use = Use::Pointer;
  else errors::unknown_format_type_in_placeholder();

  if (ph.width_kind != CountKind::None) bits |= flags::WIDTH_GIVEN;
  if (ph.precision_kind != CountKind::None) bits |= flags::PRECISION_GIVEN;
  ph.flags = fill | bits | (align << flags::ALIGN_SHIFT);
  return ph;
}

template <usize N>
constexpr void note_use(Parsed<N>& p, u16 arg) {
  if (arg >= N + 1) errors::argument_index_is_too_large();
  if (static_cast<usize>(arg) + 1 > p.arg_count) p.arg_count = static_cast<usize>(arg) + 1;
  p.arg_used[arg] = true;
}

}  // namespace internal

template <usize N>
constexpr Parsed<N - 1> parse(const char (&s)[N]) {
  constexpr usize size = N - 1;
  if (!str::utf8::is_valid(s, size)) errors::format_string_is_not_valid_utf8();
  Parsed<size> p;
  u16 next_auto = 0;
  usize lit_begin = 0;
  const auto flush = [&]() {
    if (p.text_len > lit_begin) {
      Piece piece;
      piece.literal = true;
      piece.begin = lit_begin;
      piece.len = p.text_len - lit_begin;
      p.pieces[p.piece_count++] = piece;
    }
    lit_begin = p.text_len;
  };
  usize i = 0;
  while (i < size) {
    const char c = s[i];
    if (c == '{') {
      if (i + 1 < size && s[i + 1] == '{') {
        p.text[p.text_len++] = '{';
        i += 2;
        continue;
      }
      // The closing brace, skipping the braces of nested count placeholders.
      // A brace right after the colon and before an alignment is a fill,
      // which a brace cannot be (a count placeholder never starts so).
      usize j = i + 1;
      int depth = 0;
      while (j < size && !(s[j] == '}' && depth == 0)) {
        if (s[j] == '{' && s[j - 1] == ':' && j + 1 < size && internal::is_align(s[j + 1]))
          errors::fill_character_cannot_be_a_brace();
        if (s[j] == '{') ++depth;
        else if (s[j] == '}') --depth;
        ++j;
      }
      if (j >= size) errors::placeholder_is_not_closed();
      flush();
      Piece piece;
      piece.ph = internal::parse_placeholder(s, i + 1, j, next_auto);
      p.pieces[p.piece_count++] = piece;
      ++p.placeholder_count;
      i = j + 1;
      continue;
    }
    if (c == '}') {
      if (i + 1 < size && s[i + 1] == '}') {
        p.text[p.text_len++] = '}';
        i += 2;
        continue;
      }
      errors::unmatched_closing_brace_write_two_to_print_one();
    }
    p.text[p.text_len++] = c;
    ++i;
  }
  flush();

  // Argument uses in order of appearance: each placeholder's value, then its
  // width and precision counts.
  std::array<Slot, 3 * size + 3> uses{};
  usize use_count = 0;
  for (usize k = 0; k < p.piece_count; ++k) {
    const Piece& piece = p.pieces[k];
    if (piece.literal) continue;
    uses[use_count++] = Slot{piece.ph.arg, piece.ph.use};
    internal::note_use(p, piece.ph.arg);
    if (piece.ph.width_kind == CountKind::FromArg) {
      uses[use_count++] = Slot{piece.ph.width, Use::Count};
      internal::note_use(p, piece.ph.width);
    }
    if (piece.ph.precision_kind == CountKind::FromArg) {
      uses[use_count++] = Slot{piece.ph.precision, Use::Count};
      internal::note_use(p, piece.ph.precision);
    }
  }
  // Slots by argument, each argument's distinct uses in order of appearance:
  // a string that uses each argument once, in order, gets slot k = argument k
  // and needs no explicit indices.
  for (usize a = 0; a < p.arg_count; ++a) {
    for (usize k = 0; k < use_count; ++k) {
      if (uses[k].arg != a) continue;
      bool seen = false;
      for (usize m = 0; m < p.slot_count; ++m)
        if (p.slots[m].arg == uses[k].arg && p.slots[m].use == uses[k].use) seen = true;
      if (!seen) p.slots[p.slot_count++] = uses[k];
    }
  }
  return p;
}

}  // namespace vorx::core::fmt::compile
