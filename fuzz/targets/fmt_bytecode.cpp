// The byte-code walk of core::fmt::write over templates generated from the
// input. The generator emits only well-formed records (literals in both
// forms, the short placeholder, placeholders with any options word, width,
// precision, explicit index, and width or precision taken from count
// slots) over arguments of every built-in kind. The output must equal what
// a straightforward reference renders for integers, strings, characters and
// booleans; for the kinds it does not model (escaped Debug text, the
// exponent form) each placeholder must give what the renderer gives when
// called directly with the decoded options.
#include <string>
#include <vector>

#include "fuzz/support/fuzz_input.hpp"
#include "vorx/core/fmt/builtin.hpp"

namespace {

using vorx::fuzz::append_utf8;
using vorx::fuzz::check;
using vorx::fuzz::FuzzInput;
using vorx::fuzz::scalar_from;
using vorx::fuzz::StringSink;
namespace fmt = vorx::core::fmt;
namespace flags = fmt::flags;
using vorx::u128;
using vorx::u16;
using vorx::u32;
using vorx::u64;
using vorx::u8;

// The integer kinds come first because is_integer tests by order, so a new integer kind belongs
// before Bool. Count is a real kind, a slot that only supplies a width or precision; COUNT is just
// the bound for the random choice.
enum class Kind : u8 { U8, I8, U16, I16, U32, I32, U64, I64, U128, I128, Bool, Char, Text, Count, COUNT };
// Drawn for every slot whatever its kind. Bool, Char and Text only tell Debug from the rest, and
// Count ignores it.
enum class Trait : u8 { Display, Debug, LowerHex, UpperHex, Octal, Binary, LowerExp, UpperExp, COUNT };

// One argument and what is needed to predict its output. The argument built from a slot refers to
// the slot's own storage, so the slot must stay in place while that argument is in use.
struct Slot {
  Kind kind;
  Trait trait;
  u128 bits;  // the integer's own-width bit pattern, the bool, the char or the count
  std::string text;
  // Typed storage the argument points at.
  union {
    u8 u8v;
    signed char i8v;
    u16 u16v;
    short i16v;
    u32 u32v;
    int i32v;
    u64 u64v;
    long long i64v;
    u128 u128v;
    __int128 i128v;
    bool boolv;
    char32_t charv;
  };
  // A view of `text`, set by generate once the slots have reached their final place.
  vorx::core::Str str;
};

bool is_integer(Kind k) { return k <= Kind::I128; }
bool is_signed(Kind k) {
  return k == Kind::I8 || k == Kind::I16 || k == Kind::I32 || k == Kind::I64 || k == Kind::I128;
}
// Only asked about integers; the default serves both 128-bit kinds.
unsigned bit_width(Kind k) {
  switch (k) {
    case Kind::U8: case Kind::I8: return 8;
    case Kind::U16: case Kind::I16: return 16;
    case Kind::U32: case Kind::I32: return 32;
    case Kind::U64: case Kind::I64: return 64;
    default: return 128;
  }
}

// Takes the trait as a template, so integer_fn can name the trait alone and leave the type to V.
template <template <class, class> class T, class V>
fmt::FmtFn fn() {
  return &fmt::erased_fmt<T, V>;
}

// Turns the trait chosen at run time into a function instantiated at compile time; the default is
// UpperExp.
template <class V>
fmt::FmtFn integer_fn(Trait t) {
  switch (t) {
    case Trait::Display: return fn<fmt::Display, V>();
    case Trait::Debug: return fn<fmt::Debug, V>();
    case Trait::LowerHex: return fn<fmt::LowerHex, V>();
    case Trait::UpperHex: return fn<fmt::UpperHex, V>();
    case Trait::Octal: return fn<fmt::Octal, V>();
    case Trait::Binary: return fn<fmt::Binary, V>();
    case Trait::LowerExp: return fn<fmt::LowerExp, V>();
    default: return fn<fmt::UpperExp, V>();
  }
}

// The type given to the function must match the union member passed beside it, since the function
// is type-erased. For a bool, character or text, a trait other than Debug falls back to Display,
// and reference follows the same rule.
fmt::Argument argument_of(const Slot& s) {
  switch (s.kind) {
    case Kind::U8: return fmt::Argument::of(s.u8v, integer_fn<u8>(s.trait));
    case Kind::I8: return fmt::Argument::of(s.i8v, integer_fn<signed char>(s.trait));
    case Kind::U16: return fmt::Argument::of(s.u16v, integer_fn<u16>(s.trait));
    case Kind::I16: return fmt::Argument::of(s.i16v, integer_fn<short>(s.trait));
    case Kind::U32: return fmt::Argument::of(s.u32v, integer_fn<u32>(s.trait));
    case Kind::I32: return fmt::Argument::of(s.i32v, integer_fn<int>(s.trait));
    case Kind::U64: return fmt::Argument::of(s.u64v, integer_fn<u64>(s.trait));
    case Kind::I64: return fmt::Argument::of(s.i64v, integer_fn<long long>(s.trait));
    case Kind::U128: return fmt::Argument::of(s.u128v, integer_fn<u128>(s.trait));
    case Kind::I128: return fmt::Argument::of(s.i128v, integer_fn<__int128>(s.trait));
    case Kind::Bool:
      return fmt::Argument::of(s.boolv, s.trait == Trait::Debug ? fn<fmt::Debug, bool>() : fn<fmt::Display, bool>());
    case Kind::Char:
      return fmt::Argument::of(s.charv,
                               s.trait == Trait::Debug ? fn<fmt::Debug, char32_t>() : fn<fmt::Display, char32_t>());
    case Kind::Text:
      return fmt::Argument::of(s.str, s.trait == Trait::Debug ? fn<fmt::Debug, vorx::core::Str>()
                                                              : fn<fmt::Display, vorx::core::Str>());
    default: return fmt::Argument::from_count(u16(s.bits));
  }
}

// Well-formed UTF-8 of at most max_bytes bytes. Five picks in eight give printable ASCII, 0x20 to
// 0x7E; the others give any scalar value, so longer sequences turn up as well.
std::string random_text(FuzzInput& in, size_t max_bytes) {
  std::string s;
  const unsigned chars = in.below(unsigned(max_bytes) + 1);
  for (unsigned i = 0; i < chars; ++i) {
    const unsigned pick = in.below(8);
    char32_t c = pick < 5 ? char32_t(0x20 + in.below(0x5F)) : scalar_from(in.take<u32>());
    std::string one;
    append_utf8(one, c);
    // The limit is in bytes while the loop counts characters, so it stops before a character that
    // would not fit and never splits one.
    if (s.size() + one.size() > max_bytes) break;
    s += one;
  }
  return s;
}

Slot make_slot(FuzzInput& in) {
  Slot s{};
  s.kind = Kind(in.below(unsigned(Kind::COUNT)));
  s.trait = Trait(in.below(unsigned(Trait::COUNT)));
  const u128 raw = (u128(in.take<u64>()) << 64) | in.take<u64>();
  if (is_integer(s.kind)) {
    const unsigned w = bit_width(s.kind);
    // Shifting a 128-bit value by 128 is undefined, hence the separate case. For 8 bits the mask
    // is 0xFF, and the pattern 0xFF then becomes 255 in u8v or -1 in i8v.
    s.bits = w == 128 ? raw : raw & ((u128(1) << w) - 1);
    switch (s.kind) {
      case Kind::U8: s.u8v = u8(s.bits); break;
      case Kind::I8: s.i8v = static_cast<signed char>(u8(s.bits)); break;
      case Kind::U16: s.u16v = u16(s.bits); break;
      case Kind::I16: s.i16v = static_cast<short>(u16(s.bits)); break;
      case Kind::U32: s.u32v = u32(s.bits); break;
      case Kind::I32: s.i32v = static_cast<int>(u32(s.bits)); break;
      case Kind::U64: s.u64v = u64(s.bits); break;
      case Kind::I64: s.i64v = static_cast<long long>(u64(s.bits)); break;
      case Kind::U128: s.u128v = s.bits; break;
      default: s.i128v = static_cast<__int128>(s.bits); break;
    }
  } else if (s.kind == Kind::Bool) {
    // Only the typed member is set for a bool or a character; `bits` stays 0 and is not read for
    // these kinds.
    s.boolv = raw & 1;
  } else if (s.kind == Kind::Char) {
    s.charv = scalar_from(u32(raw));
  } else if (s.kind == Kind::Text) {
    s.text = random_text(in, 40);
  } else {
    // At most 299, which fits the 16 bits of a count and keeps the padding it causes short.
    s.bits = u16(raw % 300);
  }
  return s;
}

// ------------------------------------------------------------------ reference
size_t utf8_length(unsigned char lead) { return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }

void fill_run(std::string& out, char32_t fill, size_t n) {
  for (size_t i = 0; i < n; ++i) append_utf8(out, fill);
}

// `pad`: precision cuts characters, width pads (left when not given).
std::string ref_pad(const std::string& text, const fmt::FormattingOptions& o) {
  if (o.get_width().is_none() && o.get_precision().is_none()) return text;
  std::string kept;
  size_t chars = 0;
  for (size_t i = 0; i < text.size();) {
    // Tested before a character is copied, so precision 0 keeps nothing and the width then pads an
    // empty text.
    if (o.get_precision().is_some() && chars == *o.get_precision()) break;
    const size_t n = utf8_length(static_cast<unsigned char>(text[i]));
    kept.append(text, i, n);
    i += n;
    ++chars;
  }
  if (o.get_width().is_none() || chars >= *o.get_width()) return kept;
  const size_t pad = *o.get_width() - chars;
  size_t before = 0;
  if (auto a = o.get_align(); a.is_some()) {
    if (*a == fmt::Alignment::Right) before = pad;
    // An odd remainder goes after the text: a pad of 3 puts 1 before and 2 after.
    if (*a == fmt::Alignment::Center) before = pad / 2;
  }
  std::string out;
  fill_run(out, o.get_fill(), before);
  out += kept;
  fill_run(out, o.get_fill(), pad - before);
  return out;
}

// Lays out sign, prefix and digits; precision plays no part for integers. Byte lengths serve as
// character counts because these pieces are ASCII.
std::string ref_pad_integral(bool nonnegative, const char* prefix, const std::string& digits,
                             const fmt::FormattingOptions& o) {
  std::string sign = !nonnegative ? "-" : o.get_sign_plus() ? "+" : "";
  std::string pre = o.get_alternate() ? prefix : "";
  const size_t length = sign.size() + pre.size() + digits.size();
  const size_t width = o.get_width().is_some() ? *o.get_width() : 0;
  if (length >= width) return sign + pre + digits;
  // Zero padding goes between prefix and digits and overrides both fill and alignment: -42 at
  // width 6 gives "-00042", and 0xff at width 8 gives "0x0000ff".
  if (o.get_sign_aware_zero_pad()) return sign + pre + std::string(width - length, '0') + digits;
  const size_t pad = width - length;
  size_t before = pad;  // right when not given
  if (auto a = o.get_align(); a.is_some()) {
    if (*a == fmt::Alignment::Left) before = 0;
    if (*a == fmt::Alignment::Center) before = pad / 2;
  }
  std::string out;
  fill_run(out, o.get_fill(), before);
  out += sign + pre + digits;
  fill_run(out, o.get_fill(), pad - before);
  return out;
}

std::string digits_of(u128 v, unsigned radix, bool upper) {
  const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string s;
  // The body runs once even for 0, which gives "0" and not an empty text. Remainders arrive lowest
  // digit first, so each goes in at the front.
  do {
    s.insert(s.begin(), set[unsigned(v % radix)]);
    v /= radix;
  } while (v != 0);
  return s;
}

// What the renderer itself gives for one slot under `o`.
std::string direct(const Slot& s, const fmt::FormattingOptions& o) {
  // Calls the argument's own function without any byte code. Comparing with this result therefore
  // tests how the walk decodes options and picks arguments, not the renderer itself.
  StringSink sink;
  fmt::Formatter f(fmt::Write::of(sink), o);
  const fmt::Argument a = argument_of(s);
  check(a.format(a.value, f).is_ok(), "a renderer failed on a sink that never fails");
  return sink.text;
}

// The expected text for one placeholder. It is modelled independently where that is simple and
// taken from direct for the exponent forms and for Debug of characters and text.
std::string reference(const Slot& s, const fmt::FormattingOptions& o) {
  if (is_integer(s.kind)) {
    const unsigned w = bit_width(s.kind);
    const bool negative = is_signed(s.kind) && ((s.bits >> (w - 1)) & 1);
    // Two's complement negation in 128 bits, cut back to the type's width. The lowest value works
    // too: the 8-bit pattern 0x80 gives magnitude 128 and prints as "-128".
    const u128 magnitude = negative ? ((~s.bits + 1) & (w == 128 ? ~u128(0) : (u128(1) << w) - 1)) : s.bits;
    Trait t = s.trait;
    // Debug of an integer is Display unless a debug-hex flag is set; lower hex wins when both are.
    if (t == Trait::Debug)
      t = o.get_debug_lower_hex() ? Trait::LowerHex : o.get_debug_upper_hex() ? Trait::UpperHex : Trait::Display;
    switch (t) {
      case Trait::Display: return ref_pad_integral(!negative, "", digits_of(magnitude, 10, false), o);
      // The radix forms show the bit pattern and so never get a minus: an 8-bit -1 is "ff".
      case Trait::LowerHex: return ref_pad_integral(true, "0x", digits_of(s.bits, 16, false), o);
      case Trait::UpperHex: return ref_pad_integral(true, "0x", digits_of(s.bits, 16, true), o);
      case Trait::Octal: return ref_pad_integral(true, "0o", digits_of(s.bits, 8, false), o);
      case Trait::Binary: return ref_pad_integral(true, "0b", digits_of(s.bits, 2, false), o);
      default: return direct(s, o);
    }
  }
  switch (s.kind) {
    case Kind::Bool: return ref_pad(s.boolv ? "true" : "false", o);
    case Kind::Char: {
      if (s.trait == Trait::Debug) return direct(s, o);
      std::string one;
      append_utf8(one, s.charv);
      return ref_pad(one, o);
    }
    case Kind::Text: return s.trait == Trait::Debug ? direct(s, o) : ref_pad(s.text, o);
    // A count slot; generate only passes slots that hold a value.
    default: return {};
  }
}

// ------------------------------------------------------------------ generator
void put16(std::vector<u8>& code, u16 v) {
  // Low byte first, whatever the host's byte order: 300 is written as 0x2C, 0x01.
  code.push_back(u8(v));
  code.push_back(u8(v >> 8));
}
void put32(std::vector<u8>& code, u32 v) {
  for (int i = 0; i < 4; ++i) code.push_back(u8(v >> (8 * i)));
}

// `code` and `want` grow together, record by record, so each record appended to one needs its
// rendering appended to the other. The arguments are indexed in the order of `slots`.
struct Case {
  std::vector<Slot> slots;
  std::vector<u8> code;
  std::string want;
};

// Index of a slot that satisfies `pred`, chosen by the input; -1 when none.
template <class Pred>
int pick(FuzzInput& in, const std::vector<Slot>& slots, Pred pred) {
  std::vector<int> ok;
  for (size_t i = 0; i < slots.size(); ++i)
    if (pred(slots[i])) ok.push_back(int(i));
  // Returns without consuming input, so callers must handle -1 before using it as an index.
  if (ok.empty()) return -1;
  return ok[in.below(unsigned(ok.size()))];
}

void generate(FuzzInput& in, Case& c) {
  const unsigned n = 1 + in.below(8);
  c.slots.reserve(n);
  for (unsigned i = 0; i < n; ++i) c.slots.push_back(make_slot(in));
  // Done after the loop because a short string may keep its characters inside the string object,
  // and a view taken before the slot was moved into the vector would point at the old place.
  for (Slot& s : c.slots) s.str = vorx::core::Str(s.text.data(), s.text.size());
  auto is_value = [](const Slot& s) { return s.kind != Kind::Count; };
  auto is_count = [](const Slot& s) { return s.kind == Kind::Count; };

  // The slot the next placeholder without an explicit index will show.
  size_t counter = 0;
  const unsigned records = in.below(12);
  for (unsigned r = 0; r < records && !in.empty(); ++r) {
    const unsigned what = in.below(4);
    if (what == 0) {  // short literal
      // The length byte is also the record's tag, and values from 0x80 up mean other records,
      // hence the limit of 127.
      std::string t = random_text(in, 127);
      // A zero length would be written as 0x00, the byte that ends the template.
      if (t.empty()) continue;
      c.code.push_back(u8(t.size()));
      c.code.insert(c.code.end(), t.begin(), t.end());
      c.want += t;
      continue;
    }
    if (what == 1) {  // long literal, any length the form can carry
      std::string t = random_text(in, 60);
      // Up to 6 times 60 bytes, so lengths above 255 use the high byte too. Unlike the short form,
      // this one may carry an empty text.
      const unsigned repeat = 1 + in.below(6);
      std::string all;
      for (unsigned k = 0; k < repeat; ++k) all += t;
      c.code.push_back(0x80);
      put16(c.code, u16(all.size()));
      c.code.insert(c.code.end(), all.begin(), all.end());
      c.want += all;
      continue;
    }
    const bool implicit_ok = counter < c.slots.size() && is_value(c.slots[counter]);
    // When the next slot is a count or there is none, this choice falls through to a placeholder
    // with an explicit index.
    if (what == 2 && implicit_ok) {  // the short placeholder
      c.code.push_back(0xC0);
      c.want += reference(c.slots[counter], fmt::FormattingOptions{});
      ++counter;
      continue;
    }
    // A placeholder with fields.
    u8 head = 0x80;
    // The bits of `head` announce what follows: 0x01 options, 0x02 width, 0x04 precision, 0x08
    // index. 0x10 and 0x20 say that the width or precision field is a slot number. `o` collects
    // the options the walk should arrive at.
    fmt::FormattingOptions o;
    const u32 raw = in.take<u32>();
    const bool has_options = raw & 1;
    bool has_width = (raw >> 1) & 1;
    bool has_precision = (raw >> 2) & 1;
    bool explicit_index = ((raw >> 3) & 1) || !implicit_ok;
    const int count_slot = pick(in, c.slots, is_count);
    const bool width_from_arg = has_width && ((raw >> 4) & 1) && count_slot >= 0;
    const bool precision_from_arg = has_precision && ((raw >> 5) & 1) && count_slot >= 0;
    // A width or precision forces the options word out as well, because the flags that mark them
    // as given live in that word.
    if (has_width || has_precision || has_options) {
      u32 word = in.take<u32>() & ~(flags::FILL_MASK | flags::WIDTH_GIVEN | flags::PRECISION_GIVEN);
      // One time in four any scalar value is the fill, otherwise one of four plain characters; '0'
      // and '-' could be mistaken for zero padding or a sign.
      word |= u32(in.below(4) == 0 ? scalar_from(in.take<u32>()) : U" *0-"[in.below(4)]);
      // Bit 8 of `raw` can set the flag with no width field, in which case o.width keeps its
      // default; bit 9 does the same for precision.
      if (has_width || (raw & (1u << 8))) word |= flags::WIDTH_GIVEN;
      if (has_precision || (raw & (1u << 9))) word |= flags::PRECISION_GIVEN;
      o.flags = word;
      head |= 0x01;
    }
    u16 width_field = 0, precision_field = 0;
    if (has_width) {
      head |= 0x02;
      if (width_from_arg) {
        head |= 0x10;
        width_field = u16(count_slot);
        // The code carries the slot number, the expected options the count in it: if slot 2 holds
        // 17, the field is 2 and the reference pads to 17.
        o.width = u16(c.slots[size_t(count_slot)].bits);
      } else {
        width_field = u16(in.take<u16>() % 400);
        o.width = width_field;
      }
    }
    if (has_precision) {
      head |= 0x04;
      // A fresh pick, so width and precision may come from different count slots.
      const int p_slot = precision_from_arg ? pick(in, c.slots, is_count) : -1;
      if (p_slot >= 0) {
        head |= 0x20;
        precision_field = u16(p_slot);
        o.precision = u16(c.slots[size_t(p_slot)].bits);
      } else {
        precision_field = u16(in.take<u16>() % 64);
        o.precision = precision_field;
      }
    }
    int index = int(counter);
    if (explicit_index) {
      index = pick(in, c.slots, is_value);
      // Nothing of this record has been written yet, so leaving here keeps `code` and `want` in
      // step.
      if (index < 0) break;  // only counts: no value to show
      head |= 0x08;
    }
    if ((head & 0x0F) == 0) {
      // A bare 0x80 would be read as a long literal. Getting here without fields also means the
      // index is the implicit one, as 0xC0 requires.
      head = 0xC0;  // no fields: the short form is the only spelling
    } else if (raw & (1u << 6)) {
      head |= 0x40;  // carried, meaningless outside 0xC0
    }
    // The fields follow in a fixed order: options, width, precision, index.
    c.code.push_back(head);
    if (head & 0x01) put32(c.code, o.flags);
    if (head & 0x02) put16(c.code, width_field);
    if (head & 0x04) put16(c.code, precision_field);
    if (head & 0x08) put16(c.code, u16(index));
    c.want += reference(c.slots[size_t(index)], o);
    // An explicit index moves the implicit position as well: after slot 3 is shown, the next short
    // placeholder takes slot 4.
    counter = size_t(index) + 1;
  }
  // The template is handed over without a length, so this byte is what ends the walk, even when no
  // record was generated.
  c.code.push_back(0x00);
}

// A sink that fails from its k-th write on.
struct FailingSink {
  std::string text;
  unsigned writes_left;
  bool failed = false;
  fmt::Result write_str(vorx::core::Str s) {
    // The count stays at 0, so later writes fail too. A refused write adds nothing to `text`,
    // which holds only complete earlier writes.
    if (writes_left == 0) {
      failed = true;
      return vorx::core::Err(fmt::Error{});
    }
    --writes_left;
    text.append(s.data(), s.size());
    return vorx::core::Ok();
  }
};

}  // namespace

// Builds one template with its expected text, then walks it twice: into a sink that accepts
// everything, where the output must match exactly, and for some inputs into one that fails part of
// the way.
extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  FuzzInput in(data, size);
  const unsigned fail_after = in.take<u8>();
  Case c;
  generate(in, c);
  std::vector<fmt::Argument> args;
  // Count slots get an entry too, so slot numbers in the code match argument positions.
  for (const Slot& s : c.slots) args.push_back(argument_of(s));
  // Only raw pointers are passed, so `c` and `args` must stay alive and unchanged through both
  // walks.
  const fmt::Arguments a = fmt::Arguments::from_template(c.code.data(), args.data());

  StringSink sink;
  check(fmt::write(fmt::Write::of(sink), a).is_ok(), "the walk failed on a sink that never fails");
  check(sink.text == c.want, "the walk's output", sink.text, c.want);

  // A failing sink stops the walk with the error, having written a prefix.
  if (fail_after < 64) {
    FailingSink failing{{}, fail_after};
    const bool ok = fmt::write(fmt::Write::of(failing), a).is_ok();
    // A template that needs no more than `fail_after` writes never meets the failure and must
    // succeed, so the result is compared with what the sink saw.
    check(ok != failing.failed, "the walk's result disagrees with its sink's failures");
    check(std::string_view(c.want).starts_with(failing.text), "output before the failure", failing.text, c.want);
  }
  return 0;
}
