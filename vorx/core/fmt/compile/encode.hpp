// The byte-code encoder of the format-string compiler: a parsed format
// string becomes the engine's template (records in core/fmt/bytecode.hpp),
// and Compiled<S> holds everything the front end needs of one string.
#pragma once

#include <array>

#include "vorx/core/base/types.hpp"
#include "vorx/core/fmt/bytecode.hpp"
#include "vorx/core/fmt/compile/parse.hpp"
#include "vorx/core/fmt/options.hpp"

namespace vorx::core::fmt::compile {

// Writes the byte code into `out` (when not null); returns its length.
template <usize N>
constexpr usize emit(const Parsed<N>& p, u8* out) {
  using namespace bytecode;
  Output o{out};
  usize counter = 0;
  for (usize k = 0; k < p.piece_count; ++k) {
    const Piece& piece = p.pieces[k];
    if (piece.literal) {
      encode_literal(o, p.text.data() + piece.begin, piece.len);
      continue;
    }
    const Placeholder& ph = piece.ph;
    PlaceholderRecord r;
    r.index = static_cast<u16>(p.slot_of(ph.arg, ph.use));
    r.options = ph.flags;
    r.width = ph.width_kind == CountKind::FromArg ? static_cast<u16>(p.slot_of(ph.width, Use::Count)) : ph.width;
    r.precision = ph.precision_kind == CountKind::FromArg ? static_cast<u16>(p.slot_of(ph.precision, Use::Count))
                                                          : ph.precision;
    u8 head = PLACEHOLDER;
    if (ph.flags != flags::DEFAULT) head |= HAS_OPTIONS;
    if (ph.width_kind != CountKind::None) head |= HAS_WIDTH;
    if (ph.width_kind == CountKind::FromArg) head |= WIDTH_FROM_ARG;
    if (ph.precision_kind != CountKind::None) head |= HAS_PRECISION;
    if (ph.precision_kind == CountKind::FromArg) head |= PRECISION_FROM_ARG;
    if (r.index != counter) head |= HAS_INDEX;
    r.head = head == PLACEHOLDER ? PLAIN_PLACEHOLDER : head;
    encode_placeholder(o, r);
    counter = r.index + 1;
  }
  encode_end(o);
  return o.n;
}

// The compiled form of one format string.
template <FormatString S>
struct Compiled {
  static constexpr Parsed<S.size> parsed = parse(S.text);
  static constexpr bool is_static = parsed.placeholder_count == 0;
  static constexpr usize code_size = emit(parsed, nullptr);
  static constexpr std::array<u8, code_size> code = [] {
    std::array<u8, code_size> bytes{};
    emit(parsed, bytes.data());
    return bytes;
  }();
  // The static form's text (braces unescaped), NUL-terminated.
  static constexpr std::array<char, S.size + 1> text = parsed.text;
  static constexpr usize text_len = parsed.text_len;
  // The starting capacity of a String rendered from this string, by the rule
  // of format_inner: the text for the static form; otherwise twice the
  // literal text, or nothing when a placeholder comes first and there are
  // fewer than 16 bytes of literal text.
  static constexpr usize string_capacity =
      is_static ? text_len
                : (parsed.piece_count > 0 && !parsed.pieces[0].literal && text_len < 16) ? 0 : 2 * text_len;
};

}  // namespace vorx::core::fmt::compile
