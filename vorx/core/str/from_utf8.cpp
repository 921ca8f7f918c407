#include "vorx/core/str/from_utf8.hpp"

#include <array>
#include <cstring>

#include "vorx/core/fmt/compile/format_args.hpp"
#include "vorx/core/fmt/formatter.hpp"
#include "vorx/core/fmt/impls/vocabulary.hpp"

namespace vorx::core::str {

namespace {

constexpr u64 kHighs = 0x8080808080808080ull;

// What a lead byte allows: the sequence width (0 when the byte cannot start
// one: continuation bytes, C0 and C1 which only start overlong forms, F5 and
// above) and the range of the second byte, narrower than 80..BF after E0
// (overlong), ED (surrogates), F0 (overlong) and F4 (above U+10FFFF).
struct Lead {
  u8 width;
  u8 lo;
  u8 hi;
};

constexpr std::array<Lead, 256> kLeads = [] {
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
    if (((load(p + i) | load(p + i + 8) | load(p + i + 16) | load(p + i + 24)) & kHighs) != 0) break;
    i += 32;
  }
  while (i + 8 <= n) {
    const u64 high = load(p + i) & kHighs;
    if (high != 0) return i + static_cast<usize>(__builtin_ctzll(high)) / 8;
    i += 8;
  }
  while (i < n && p[i] < 0x80) ++i;
  return i;
}

}  // namespace

Result<Str, Utf8Error> from_utf8(Slice<const u8> bytes) noexcept {
  const u8* const p = bytes.data();
  const usize n = bytes.size();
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
    const Lead lead = kLeads[b];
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

usize well_formed_prefix(Slice<const u8> bytes) noexcept {
  const u8* const p = bytes.data();
  const usize n = bytes.size();
  if (n == 0) return 0;
  const Lead lead = kLeads[p[0]];
  if (lead.width == 0 || lead.width > n) return 0;
  if (lead.width == 1) return 1;
  if (p[1] < lead.lo || p[1] > lead.hi) return 0;
  for (usize k = 2; k < lead.width; ++k)
    if (!continuation(p[k])) return 0;
  return lead.width;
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
