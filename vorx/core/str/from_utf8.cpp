#include "vorx/core/str/from_utf8.hpp"

#include <array>
#include <cstring>

#include "vorx/core/fmt/compile/format_args.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/fmt/impls/vocabulary.hpp"
#include "vorx/core/str/utf8.hpp"

namespace vorx::core::str {

namespace {

constexpr u64 HIGHS = 0x8080808080808080ull;

// What a lead byte allows: the sequence width (0 when the byte cannot start
// one: continuation bytes, C0 and C1 which only start overlong forms, F5 and
// above) and the range of the second byte, narrower than 80..BF after E0
// (overlong), ED (surrogates), F0 (overlong) and F4 (above U+10FFFF).
struct Lead {
  u8 width;
  u8 lo;
  u8 hi;
};

constexpr std::array<Lead, 256> LEADS = [] {
  std::array<Lead, 256> t{};
  for (unsigned b = 0; b < 256; ++b) {
    Lead l{0, 0x80, 0xBF};
    if (b < 0x80) l.width = 1;
    else if (b >= 0xC2 && b < 0xE0) l.width = 2;
    else if (b >= 0xE0 && b < 0xF0) l.width = 3;
    else if (b >= 0xF0 && b < 0xF5) l.width = 4;
    if (b == 0xE0) l.lo = 0xA0;
    if (b == 0xED) l.hi = 0x9F;
    if (b == 0xF0) l.lo = 0x90;
    if (b == 0xF4) l.hi = 0x8F;
    t[b] = l;
  }
  return t;
}();

inline bool continuation(u8 b) noexcept { return (b & 0xC0) == 0x80; }

inline u64 load(const u8* p) noexcept {
  u64 w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// The end of the ASCII run that starts at `i` (p[i] is ASCII): 32 bytes a
// step while whole blocks are ASCII, then a word, then bytes.
inline usize skip_ascii(const u8* p, usize i, usize n) noexcept {
  while (i + 32 <= n) {
    if (((load(p + i) | load(p + i + 8) | load(p + i + 16) | load(p + i + 24)) & HIGHS) != 0) break;
    i += 32;
  }
  while (i + 8 <= n) {
    const u64 high = load(p + i) & HIGHS;
    if (high != 0) return i + static_cast<usize>(__builtin_ctzll(high)) / 8;
    i += 8;
  }
  while (i < n && p[i] < 0x80) ++i;
  return i;
}


// The validating automaton, shift-encoded: DFA[byte] holds, at bit offset
// `state`, the next state, so one step is `DFA[b] >> state`. The error
// state is 0 and stays 0 (every entry's low six bits are 0).
constexpr u64 ERROR = 0;
constexpr u64 ACCEPT = 6;
constexpr u64 TAIL1 = 12;  // one continuation byte to go
constexpr u64 TAIL2 = 18;
constexpr u64 TAIL3 = 24;
constexpr u64 AFTER_E0 = 30;  // second byte A0..BF (no overlong form)
constexpr u64 AFTER_ED = 36;  // second byte 80..9F (no surrogate)
constexpr u64 AFTER_F0 = 42;  // second byte 90..BF (no overlong form)
constexpr u64 AFTER_F4 = 48;  // second byte 80..8F (nothing above U+10FFFF)

constexpr u64 next_state(u64 state, unsigned b) noexcept {
  const bool cont = b >= 0x80 && b <= 0xBF;
  switch (state) {
    case ACCEPT:
      if (b < 0x80) return ACCEPT;
      if (b >= 0xC2 && b <= 0xDF) return TAIL1;
      if (b == 0xE0) return AFTER_E0;
      if (b == 0xED) return AFTER_ED;
      if (b >= 0xE1 && b <= 0xEF) return TAIL2;
      if (b == 0xF0) return AFTER_F0;
      if (b >= 0xF1 && b <= 0xF3) return TAIL3;
      if (b == 0xF4) return AFTER_F4;
      return ERROR;
    case TAIL1: return cont ? ACCEPT : ERROR;
    case TAIL2: return cont ? TAIL1 : ERROR;
    case TAIL3: return cont ? TAIL2 : ERROR;
    case AFTER_E0: return b >= 0xA0 && b <= 0xBF ? TAIL1 : ERROR;
    case AFTER_ED: return b >= 0x80 && b <= 0x9F ? TAIL1 : ERROR;
    case AFTER_F0: return b >= 0x90 && b <= 0xBF ? TAIL2 : ERROR;
    case AFTER_F4: return b >= 0x80 && b <= 0x8F ? TAIL2 : ERROR;
    default: return ERROR;
  }
}

constexpr std::array<u64, 256> DFA = [] {
  std::array<u64, 256> t{};
  for (unsigned b = 0; b < 256; ++b)
    for (u64 s = ACCEPT; s <= AFTER_F4; s += 6) t[b] |= next_state(s, b) << s;
  return t;
}();

// Bytes per automaton block between checks of the state.
constexpr usize BLOCK = 32;

// Past the whole ASCII words from `i`; stops at the word that holds a
// non-ASCII byte (the automaton takes it from there).
inline usize skip_ascii_words(const u8* p, usize i, usize n) noexcept {
  while (i + 32 <= n) {
    if (((load(p + i) | load(p + i + 8) | load(p + i + 16) | load(p + i + 24)) & HIGHS) != 0) break;
    i += 32;
  }
  while (i + 8 <= n && (load(p + i) & HIGHS) == 0) i += 8;
  return i;
}

}  // namespace

namespace {

// The exact check, which also finds where and how the bytes go wrong.
// Starts at a character boundary; positions are relative to `p`.
Result<Str, Utf8Error> validate_exact(const u8* p, usize n) noexcept {
  usize i = 0;
  while (i < n) {
    const u8 b = p[i];
    if (b < 0x80) {
      // A lone ASCII byte between sequences is common in mixed text; only a
      // second one makes the word loop worth entering.
      if (i + 1 < n && p[i + 1] < 0x80) i = skip_ascii(p, i + 2, n);
      else ++i;
      continue;
    }
    const Lead lead = LEADS[b];
    if (lead.width == 0) return Err(Utf8Error(i, Some(u8{1})));
    if (i + 1 >= n) return Err(Utf8Error(i, None));
    const u8 second = p[i + 1];
    if (second < lead.lo || second > lead.hi) return Err(Utf8Error(i, Some(u8{1})));
    if (lead.width == 2) {
      i += 2;
      continue;
    }
    if (i + 2 >= n) return Err(Utf8Error(i, None));
    if (!continuation(p[i + 2])) return Err(Utf8Error(i, Some(u8{2})));
    if (lead.width == 3) {
      i += 3;
      continue;
    }
    if (i + 3 >= n) return Err(Utf8Error(i, None));
    if (!continuation(p[i + 3])) return Err(Utf8Error(i, Some(u8{3})));
    i += 4;
  }
  return Ok(Str(reinterpret_cast<const char*>(p), n));
}

// The automaton failed in the block that starts at `block` (entered in
// state `entry`): find the error exactly, from the start of the character
// that was in progress when the block began.
Result<Str, Utf8Error> rescan(const u8* p, usize n, usize block, u64 entry) noexcept {
  usize start = block;
  if (entry != ACCEPT) {
    // The lead byte of the open sequence stands before the block.
    do --start;
    while (continuation(p[start]));
  }
  Result<Str, Utf8Error> r = validate_exact(p + start, n - start);
  if (r.is_ok()) return Ok(Str(reinterpret_cast<const char*>(p), n));
  const Utf8Error e = r.error();
  return Err(Utf8Error(start + e.valid_up_to(), e.error_len()));
}

}  // namespace

Result<Str, Utf8Error> from_utf8(Slice<const u8> bytes) noexcept {
  const u8* const p = bytes.data();
  const usize n = bytes.size();
  u64 state = ACCEPT;
  usize block = 0;
  u64 entry = ACCEPT;
  usize i = 0;
  while (i < n) {
    if (state == ACCEPT) {
      i = skip_ascii_words(p, i, n);
      if (i == n) break;
    }
    // One block through the automaton: a load and a shift a byte, with no
    // branch on the data. Only the end state is looked at.
    block = i;
    entry = state;
    const usize end = n - i < BLOCK ? n : i + BLOCK;
    for (; i < end; ++i) state = DFA[p[i]] >> (state & 63);
    state &= 63;
    if (state == ERROR) return rescan(p, n, block, entry);
  }
  // A sequence left open at the end.
  if (state != ACCEPT) return rescan(p, n, block, entry);
  return Ok(Str(reinterpret_cast<const char*>(p), n));
}

usize well_formed_prefix(Slice<const u8> bytes) noexcept {
  if (bytes.is_empty()) return 0;
  const utf8::Sequence seq = utf8::next_sequence(bytes.data(), bytes.size());
  return seq.valid ? seq.len : 0;
}

}  // namespace vorx::core::str

namespace vorx::core::fmt {

Result Display<str::Utf8Error>::fmt(const str::Utf8Error& e, Formatter& f) {
  if (const Option<u8> len = e.error_len(); len.is_some())
    return vorx::write<"invalid utf-8 sequence of {} bytes from index {}">(f, *len, e.valid_up_to());
  return vorx::write<"incomplete utf-8 byte sequence from index {}">(f, e.valid_up_to());
}

Result Debug<str::Utf8Error>::fmt(const str::Utf8Error& e, Formatter& f) {
  const usize valid_up_to = e.valid_up_to();
  const Option<u8> error_len = e.error_len();
  return f.debug_struct_field2_finish("Utf8Error", "valid_up_to", DebugValue::of(valid_up_to), "error_len",
                                      DebugValue::of(error_len));
}

}  // namespace vorx::core::fmt
