/*
 * Turns UTF-16 into a String through one decoder that fetches its units from a callback. The u16
 * entry points pass units as they are, and the byte ones go through from_bytes, which joins two
 * bytes per unit. A lone surrogate ends a strict call with an error and no partial text, while the
 * lossy call carries on.
 */
#include "vorx/alloc/ffi/from_utf16.hpp"

#include "vorx/core/fmt/formatter.hpp"

namespace vorx::alloc::string {

namespace {

inline bool high_surrogate(u32 u) noexcept { return u >= 0xD800 && u < 0xDC00; }
inline bool low_surrogate(u32 u) noexcept { return u >= 0xDC00 && u < 0xE000; }

// Decodes the units that `unit(i)` gives; a lone surrogate becomes U+FFFD
// when `lossy`, else fails.
template <class Unit>
core::Result<String, FromUtf16Error> decode(usize count, Unit unit, bool lossy) {
  // One byte per unit is enough for ASCII; other text makes the String grow.
  String out = String::with_capacity(count);
  for (usize i = 0; i < count; ++i) {
    const u32 u = unit(i);
    if (!high_surrogate(u) && !low_surrogate(u)) {
      out.push(static_cast<char32>(u));
      continue;
    }
    // The bound is tested before the next unit is read, so a high surrogate in last place counts
    // as lone. The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (high_surrogate(u) && i + 1 < count && low_surrogate(unit(i + 1))) {
      out.push(static_cast<char32>(0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00)));
      ++i;
      continue;
    }
    if (!lossy) return core::Err(FromUtf16Error(FromUtf16Error::Kind::LoneSurrogate));
    // Only this unit is replaced; the next one is decoded afresh, so D800 0041 becomes U+FFFD and
    // then "A".
    out.push(U'\uFFFD');
  }
  return core::Ok(std::move(out));
}

core::Result<String, FromUtf16Error> from_bytes(Slice<const u8> bytes, bool little) {
  // An even length keeps the index 2 * i + 1 below within the slice.
  if (bytes.size() % 2 != 0) return core::Err(FromUtf16Error(FromUtf16Error::Kind::OddLength));
  const u8* p = bytes.data();
  return decode(bytes.size() / 2, [&](usize i) -> u32 {
    return little ? (u32{p[2 * i]} | (u32{p[2 * i + 1]} << 8)) : ((u32{p[2 * i]} << 8) | u32{p[2 * i + 1]});
  }, false);
}

}  // namespace

core::Result<String, FromUtf16Error> from_utf16(Slice<const u16> units) {
  return decode(units.size(), [&](usize i) -> u32 { return units.data()[i]; }, false);
}

String from_utf16_lossy(Slice<const u16> units) {
  // decode fails only when not lossy, so this unwrap cannot panic.
  return decode(units.size(), [&](usize i) -> u32 { return units.data()[i]; }, true).unwrap();
}

core::Result<String, FromUtf16Error> from_utf16le(Slice<const u8> bytes) { return from_bytes(bytes, true); }
core::Result<String, FromUtf16Error> from_utf16be(Slice<const u8> bytes) { return from_bytes(bytes, false); }

}  // namespace vorx::alloc::string

namespace vorx::core::fmt {

Result Display<alloc::string::FromUtf16Error>::fmt(const alloc::string::FromUtf16Error& e, Formatter& f) {
  if (e.kind() == alloc::string::FromUtf16Error::Kind::OddLength)
    return f.write_str("invalid utf-16: odd number of bytes");
  return f.write_str("invalid utf-16: lone surrogate found");
}

Result Debug<alloc::string::FromUtf16Error>::fmt(const alloc::string::FromUtf16Error& e, Formatter& f) {
  const bool odd = e.kind() == alloc::string::FromUtf16Error::Kind::OddLength;
  return f.write_str(odd ? Str("FromUtf16Error { kind: OddLength }") : Str("FromUtf16Error { kind: LoneSurrogate }"));
}

}  // namespace vorx::core::fmt
