// core::fmt::write: the walk over a compiled template.
//
// Records (first byte):
//   0x00            end
//   0x01..0x7F (n)  n bytes of literal text follow
//   0x80            a little-endian u16 length L, then L bytes of text
//   0xC0            the next argument with default options
//   other, bit 7    a placeholder; bits 0-3 select the fields that follow in
//                   this order: u32 options (bit 0), u16 width (bit 1), u16
//                   precision (bit 2), u16 argument index (bit 3). Bits 4 and
//                   5 make width and precision argument indices whose slots
//                   hold counts.
#include "vorx/core/fmt/formatter.hpp"

namespace vorx::core::fmt {

namespace {

constexpr u8 kEnd = 0x00;
constexpr u8 kLongLiteral = 0x80;
constexpr u8 kPlainPlaceholder = 0xC0;
constexpr u8 kHasOptions = 0x01;
constexpr u8 kHasWidth = 0x02;
constexpr u8 kHasPrecision = 0x04;
constexpr u8 kHasIndex = 0x08;
constexpr u8 kWidthFromArg = 0x10;
constexpr u8 kPrecisionFromArg = 0x20;

inline u16 read_u16(const u8* p) noexcept { return static_cast<u16>(p[0] | (p[1] << 8)); }
inline u32 read_u32(const u8* p) noexcept {
  return static_cast<u32>(p[0]) | (static_cast<u32>(p[1]) << 8) | (static_cast<u32>(p[2]) << 16) |
         (static_cast<u32>(p[3]) << 24);
}

}  // namespace

Result write(Write out, const Arguments& args) {
  if (args.is_static()) return out.write_str(*args.as_str());

  const u8* p = args.template_bytes();
  const Argument* slots = args.args();
  usize next = 0;
  // One formatter for the whole walk; each placeholder sets its options.
  Formatter f(out);
  for (;;) {
    const u8 head = *p++;
    if (head == kEnd) return Ok();
    if (head < 0x80) {
      if (out.write_str(Str(reinterpret_cast<const char*>(p), head)).is_err()) return Err(Error{});
      p += head;
      continue;
    }
    if (head == kLongLiteral) {
      const u16 len = read_u16(p);
      p += 2;
      if (out.write_str(Str(reinterpret_cast<const char*>(p), len)).is_err()) return Err(Error{});
      p += len;
      continue;
    }
    FormattingOptions options;
    usize index = next;
    if (head != kPlainPlaceholder) {
      if (head & kHasOptions) {
        options.flags = read_u32(p);
        p += 4;
      }
      if (head & kHasWidth) {
        const u16 w = read_u16(p);
        p += 2;
        options.width = (head & kWidthFromArg) ? static_cast<u16>(slots[w].count) : w;
      }
      if (head & kHasPrecision) {
        const u16 prec = read_u16(p);
        p += 2;
        options.precision = (head & kPrecisionFromArg) ? static_cast<u16>(slots[prec].count) : prec;
      }
      if (head & kHasIndex) {
        index = read_u16(p);
        p += 2;
      }
    }
    const Argument& arg = slots[index];
    f.set_options(options);
    if (arg.format(arg.value, f).is_err()) return Err(Error{});
    next = index + 1;
  }
}

}  // namespace vorx::core::fmt
