// Arbitrary bytes as text, placed so that they end where an unreadable page
// starts: any read past the text faults. The first bytes choose options:
//
//   byte 0  bit 0 width given, bit 1 precision given, bits 2-3 alignment
//           (3: not given), bits 4-5 the fill (' ', '*', U+00E9, U+20AC)
//   byte 1  width       byte 2  precision       the rest  the text
//
// Debug must equal a reference escaper written here (each ill-formed byte as
// \xHH, as the platform strings write it); Display without width or
// precision must be the bytes themselves; with them, the lossy form (one
// U+FFFD per ill-formed subpart) cut and padded by a reference, which is
// UTF-8. A renderer that writes the bytes raw and is padded as a whole
// counts them as that lossy form does.
#include <stddef.h>
#include <stdint.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "fuzz/support/fuzz_input.hpp"
#include "fuzz/support/utf8_reference.hpp"
#include "vorx/core/ffi/bytes_fmt.hpp"
#include "vorx/core/str/from_utf8.hpp"
#include "vorx/core/unicode/escape.hpp"

namespace {

namespace fmt = vorx::core::fmt;

// One page of room, then the unreadable one.
struct Guarded {
  size_t page = 0;
  char* base = nullptr;
  Guarded() {
    page = size_t(sysconf(_SC_PAGESIZE));
    void* p = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED || mprotect(static_cast<char*>(p) + page, page, PROT_NONE) != 0) __builtin_trap();
    base = static_cast<char*>(p);
  }
};

// A character of the lossy form: a well-formed sequence, or U+FFFD.
std::vector<std::string> lossy_chars(const uint8_t* p, size_t n) {
  std::vector<std::string> out;
  for (size_t i = 0; i < n;) {
    const vorx::fuzz::ReferenceSequence seq = vorx::fuzz::reference_sequence(p + i, n - i);
    if (seq.len != 0) {
      out.emplace_back(reinterpret_cast<const char*>(p + i), seq.len);
      i += seq.len;
    } else {
      out.emplace_back("\xEF\xBF\xBD");
      i += seq.subpart;
    }
  }
  return out;
}

std::string reference_debug(const uint8_t* p, size_t n) {
  static const char HEX[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (size_t i = 0; i < n;) {
    const vorx::fuzz::ReferenceSequence seq = vorx::fuzz::reference_sequence(p + i, n - i);
    if (seq.len == 0) {
      for (size_t k = 0; k < seq.subpart; ++k) {
        out += "\\x";
        out += HEX[p[i + k] >> 4];
        out += HEX[p[i + k] & 15];
      }
      i += seq.subpart;
      continue;
    }
    // The escape of one character is the library's Unicode table; what is
    // checked here is the walk: where characters start and end.
    const auto e = vorx::core::unicode::escape_debug_ext(seq.code_point, {false, true});
    out.append(e.as_str().data(), e.as_str().size());
    i += seq.len;
  }
  return out + "\"";
}

std::string fill_text(unsigned which) {
  static const char* const FILLS[] = {" ", "*", "\xC3\xA9", "\xE2\x82\xAC"};
  return FILLS[which];
}
char32_t fill_char(unsigned which) {
  static const char32_t FILLS[] = {U' ', U'*', U'\u00E9', U'\u20AC'};
  return FILLS[which];
}

// Pads `chars` characters of text to `width` by the rules of strings (an
// alignment not given is left).
std::string reference_pad(const std::string& text, size_t chars, bool has_width, unsigned width, unsigned align,
                          const std::string& fill) {
  if (!has_width || chars >= width) return text;
  const size_t pad = width - chars;
  const size_t pre = align == 1 ? pad : align == 2 ? pad / 2 : 0;
  std::string out;
  for (size_t k = 0; k < pre; ++k) out += fill;
  out += text;
  for (size_t k = pre; k < pad; ++k) out += fill;
  return out;
}

bool is_utf8(const std::string& s) {
  return vorx::str::from_utf8(vorx::Slice<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size()))
      .is_ok();
}

std::string render(fmt::FormattingOptions options, vorx::Str text, bool debug) {
  vorx::fuzz::StringSink sink;
  fmt::Formatter f(fmt::Write::of(sink), options);
  const fmt::Result r = debug ? fmt::Debug<vorx::Str>::fmt(text, f) : fmt::Display<vorx::Str>::fmt(text, f);
  vorx::fuzz::check(r.is_ok(), "a string sink never fails");
  return sink.text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Guarded guard;
  vorx::fuzz::FuzzInput in(data, size);
  const unsigned mode = in.take<uint8_t>();
  const unsigned width = in.take<uint8_t>();
  const unsigned precision = in.take<uint8_t>();
  size_t n = in.remaining();
  if (n > guard.page) n = guard.page;
  char* const at = guard.base + guard.page - n;
  if (n > 0) memcpy(at, data + (size - in.remaining()), n);
  const vorx::Str text(at, n);
  const uint8_t* const bytes = reinterpret_cast<const uint8_t*>(at);

  const bool has_width = mode & 1;
  const bool has_precision = mode & 2;
  const unsigned align = (mode >> 2) & 3;
  const unsigned fill = (mode >> 4) & 3;
  fmt::FormattingOptions options;
  options.fill(fill_char(fill));
  options.align(align == 3 ? vorx::Option<fmt::Alignment>(vorx::None)
                           : vorx::Option<fmt::Alignment>(vorx::Some(static_cast<fmt::Alignment>(align))));
  if (has_width) options.width_opt(vorx::Some(static_cast<vorx::u16>(width)));
  if (has_precision) options.precision_opt(vorx::Some(static_cast<vorx::u16>(precision)));

  // Debug: options are ignored.
  const std::string want_debug = reference_debug(bytes, n);
  const std::string debug = render(options, text, true);
  vorx::fuzz::check(debug == want_debug, "str Debug equals the reference escaper", debug, want_debug);
  vorx::fuzz::StringSink platform;
  fmt::Formatter pf(fmt::Write::of(platform), options);
  (void)vorx::core::ffi::debug_bytes(vorx::Slice<const uint8_t>(bytes, n), pf);
  vorx::fuzz::check(platform.text == debug, "str Debug equals the platform strings' Debug", debug, platform.text);

  // Display.
  const std::string display = render(options, text, false);
  if (!has_width && !has_precision) {
    vorx::fuzz::check(display == std::string(at, n), "plain Display writes the bytes through", display);
  } else {
    const std::vector<std::string> chars = lossy_chars(bytes, n);
    size_t keep = chars.size();
    if (has_precision && precision < keep) keep = precision;
    std::string kept;
    for (size_t k = 0; k < keep; ++k) kept += chars[k];
    const std::string want = reference_pad(kept, keep, has_width, width, align, fill_text(fill));
    vorx::fuzz::check(display == want, "padded Display equals the reference", display, want);
    vorx::fuzz::check(is_utf8(display), "padded Display is UTF-8", display);
  }

  // A renderer padded as a whole: the raw bytes, counted as the lossy form.
  if (has_width) {
    vorx::fuzz::StringSink sink;
    fmt::FormattingOptions whole = options;
    whole.precision_opt(vorx::None);
    fmt::Formatter f(fmt::Write::of(sink), whole);
    vorx::fuzz::check(f.pad_rendered([&](fmt::Formatter& g) { return g.write_str(text); }).is_ok(),
                      "a string sink never fails");
    const std::string want =
        reference_pad(std::string(at, n), lossy_chars(bytes, n).size(), true, width, align, fill_text(fill));
    vorx::fuzz::check(sink.text == want, "a padded rendering counts the lossy form", sink.text, want);
  }

  // Through the compiled front end, as a program's std::string_view.
  const std::string_view view(at, n);
  vorx::fuzz::StringSink compiled;
  (void)vorx::write<"{:?}|{}|{:>5}|{:.2}">(compiled, view, view, view, view);
  std::vector<std::string> chars = lossy_chars(bytes, n);
  std::string lossy, first2;
  for (size_t k = 0; k < chars.size(); ++k) {
    lossy += chars[k];
    if (k < 2) first2 += chars[k];
  }
  const std::string want = want_debug + "|" + std::string(view) + "|" +
                           reference_pad(lossy, chars.size(), true, 5, 1, " ") + "|" + first2;
  vorx::fuzz::check(compiled.text == want, "the compiled front end agrees", compiled.text, want);
  return 0;
}
