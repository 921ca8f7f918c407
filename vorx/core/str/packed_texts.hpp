// PackedTexts: a fixed list of texts stored as one block of bytes and their
// end offsets, built at compile time.
//
//   struct Colours { static constexpr const char* TEXTS[] = {"red", "green"}; };
//   inline constexpr auto COLOURS = pack_texts<Colours>();
//   COLOURS[1]  // Str "green"
//
// A table of Str holds one pointer per entry, and the loader writes each of
// those (relocates it) at every start of every program; a packed table holds
// no pointer and stays in read-only memory. The list type is only read while
// compiling.
#pragma once

#include "vorx/core/base/types.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::core::str {

template <usize Count, usize Bytes>
struct PackedTexts {
  char text[Bytes];
  u16 end[Count];

  static constexpr usize size() noexcept { return Count; }
  // The text at `index`, which must be below size().
  constexpr Str operator[](usize index) const noexcept {
    const usize from = index == 0 ? 0 : end[index - 1];
    return Str(text + from, end[index] - from);
  }
};

namespace internal {
template <class List>
inline constexpr usize PACKED_COUNT = sizeof(List::TEXTS) / sizeof(List::TEXTS[0]);

template <class List>
consteval usize packed_bytes() {
  usize bytes = 0;
  for (const char* text : List::TEXTS) bytes += __builtin_strlen(text);
  return bytes;
}
}  // namespace internal

template <class List>
consteval auto pack_texts() {
  constexpr usize bytes = internal::packed_bytes<List>();
  static_assert(bytes > 0 && bytes < 65536, "the offsets are 16 bits");
  PackedTexts<internal::PACKED_COUNT<List>, bytes> packed{};
  usize at = 0;
  for (usize i = 0; i < internal::PACKED_COUNT<List>; ++i) {
    for (const char* p = List::TEXTS[i]; *p != '\0'; ++p) packed.text[at++] = *p;
    packed.end[i] = static_cast<u16>(at);
  }
  return packed;
}

}  // namespace vorx::core::str
