/*
 * Renders format arguments into a new String whose capacity is guessed first. The guess walks the
 * encoded template, sums its literal text and doubles that to leave room for the arguments.
 * Arguments available as one plain text skip the walk and use its exact size.
 */
#include "vorx/alloc/fmt/format.hpp"

#include "vorx/alloc/alloc/global.hpp"

namespace vorx::alloc::fmt::format {

namespace {

constexpr usize SMALL_LITERAL_TEXT = 16;

// The sum of the template's literal lengths, and whether a placeholder comes
// before any literal text.
struct LiteralTotal {
  usize bytes = 0;
  bool starts_with_placeholder = false;
};

LiteralTotal literal_total(const u8* p) noexcept {
  LiteralTotal t;
  bool first = true;
  for (;;) {
    const u8 head = *p++;
    if (head == 0x00) return t;
    if (head < 0x80) {
      t.bytes += head;
      p += head;
    } else if (head == 0x80) {
      // The length is two bytes, low byte first: 0x2C 0x01 gives 300.
      const usize len = static_cast<usize>(p[0] | (p[1] << 8));
      t.bytes += len;
      p += 2 + len;
    } else {
      if (first) t.starts_with_placeholder = true;
      // Each low bit set in the head announces a field to step over: 0xC3 skips 4 + 2 bytes.
      if (head != 0xC0) {
        if (head & 0x01) p += 4;
        if (head & 0x02) p += 2;
        if (head & 0x04) p += 2;
        if (head & 0x08) p += 2;
      }
    }
    first = false;
  }
}

}  // namespace

usize estimated_capacity(const core::fmt::Arguments& args) {
  if (auto text = args.as_str(); text.is_some()) return text->size();
  const LiteralTotal t = literal_total(args.template_bytes());
  // Four literal bytes before a placeholder give 8; the same four after a leading one give 0.
  if (t.starts_with_placeholder && t.bytes < SMALL_LITERAL_TEXT) return 0;
  usize doubled;
  if (__builtin_mul_overflow(t.bytes, usize{2}, &doubled)) {
    // No allocation can be that large: report it as the failure it is.
    alloc::handle_alloc_error(alloc::Layout{~usize{0}, 1});
  }
  return doubled;
}

String format_inner(const core::fmt::Arguments& args) {
  String out = String::with_capacity(estimated_capacity(args));
  core::fmt::write(core::fmt::Write::of(out), args)
      .expect("a formatting trait implementation returned an error when the underlying stream did not");
  return out;
}

}  // namespace vorx::alloc::fmt::format
