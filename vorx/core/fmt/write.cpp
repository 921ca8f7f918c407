// core::fmt::write: the walk over a compiled template (records in
// core/fmt/bytecode.hpp).
#include "vorx/core/fmt/bytecode.hpp"
#include "vorx/core/fmt/formatter.hpp"

namespace vorx::core::fmt {

// Renders a compiled template into a sink. A static template is written in one call; otherwise the
// loop copies literals straight from the record bytes and sends each placeholder's argument to its
// own format function through the shared Formatter. The first failure ends the walk, and text
// already written stays in the sink.
Result write(Write out, const Arguments& args) {
  using namespace bytecode;
  if (args.is_static()) return out.write_str(*args.as_str());

  const u8* p = args.template_bytes();
  const Argument* slots = args.args();
  usize next = 0;
  // One formatter for the whole walk; each placeholder sets its options.
  Formatter f(out);
  for (;;) {
    const u8 head = *p++;
    if (head == END) return Ok();
    if (head < LONG_LITERAL || head == LONG_LITERAL) {
      usize len = head;
      // The length bytes come before the text, so p must pass them before the write.
      if (head == LONG_LITERAL) {
        len = read_le(p, 2);
        p += 2;
      }
      if (out.write_str(Str(reinterpret_cast<const char*>(p), len)).is_err()) return Err(Error{});
      p += len;
      continue;
    }
    PlaceholderRecord r;
    r.index = static_cast<u16>(next);
    r.options = flags::DEFAULT;
    p = decode_placeholder(head, p, r);
    FormattingOptions options;
    options.flags = r.options;
    // With WIDTH_FROM_ARG, r.width is a slot number, and that slot's count, cut to 16 bits, is the
    // width.
    if (head & HAS_WIDTH) options.width = (head & WIDTH_FROM_ARG) ? static_cast<u16>(slots[r.width].count) : r.width;
    if (head & HAS_PRECISION)
      options.precision = (head & PRECISION_FROM_ARG) ? static_cast<u16>(slots[r.precision].count) : r.precision;
    const usize index = r.index;
    const Argument& arg = slots[index];
    f.set_options(options);
    if (arg.format(arg.value, f).is_err()) return Err(Error{});
    // Counting resumes after the index just used: after index 2, the next preset is 3.
    next = index + 1;
  }
}

}  // namespace vorx::core::fmt
