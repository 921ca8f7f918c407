// Padding: Formatter::pad, pad_integral and pad_formatted_parts.
#include "vorx/core/fmt/formatter.hpp"

#include "vorx/core/ffi/bytes_fmt.hpp"
#include "vorx/core/slice/slice.hpp"
#include "vorx/core/str/count.hpp"
#include "vorx/core/str/utf8.hpp"

namespace vorx::core::fmt {

namespace {

using core::num::imp::fmt::Formatted;

// Padding before and after a piece, split by alignment.
struct Padding {
  u16 pre;
  u16 post;
};

// The two halves add up to `padding`, and `fallback` decides only when the placeholder named no
// alignment. Centring puts the odd character after the piece: 5 splits into 2 before and 3 after.
Padding split(u16 padding, Option<Alignment> align, Alignment fallback) noexcept {
  switch (align.is_some() ? *align : fallback) {
    case Alignment::Left: return {0, padding};
    case Alignment::Right: return {padding, 0};
    case Alignment::Center: return {static_cast<u16>(padding / 2), static_cast<u16>((padding + 1) / 2)};
  }
  return {0, padding};
}

// Writes `count` copies of `fill`.
Result write_fill(Write out, char32 fill, u16 count) {
  if (count == 0) return Ok();
  char one[str::utf8::MAX_LEN];
  const usize len = str::utf8::encode(fill, one);
  if (len == 1) {
    char run[64];
    __builtin_memset(run, one[0], sizeof run);
    while (count > 0) {
      const u16 n = count < sizeof run ? count : static_cast<u16>(sizeof run);
      if (out.write_str(Str(run, n)).is_err()) return Err(Error{});
      count = static_cast<u16>(count - n);
    }
    return Ok();
  }
  for (; count > 0; --count)
    if (out.write_str(Str(one, len)).is_err()) return Err(Error{});
  return Ok();
}

Result write_sign_prefix(Write out, Str sign, Str prefix) {
  if (!sign.is_empty() && out.write_str(sign).is_err()) return Err(Error{});
  if (!prefix.is_empty() && out.write_str(prefix).is_err()) return Err(Error{});
  return Ok();
}

}  // namespace

// Text comes unchecked from std::string, C strings and raw bytes. Counting or
// cutting it needs its characters, so text that turns out not to be UTF-8 is
// shown as a platform string is: one U+FFFD per ill-formed subpart, counted
// and cut as one character. UTF-8 text is written as it is.
Result Formatter::pad(Str text) {
  const u32 given = options_.flags & (flags::WIDTH_GIVEN | flags::PRECISION_GIVEN);
  if (given == 0) return out_.write_str(text);

  Str kept = text;
  usize chars;
  if (options_.flags & flags::PRECISION_GIVEN) {
    // Cut where the kept characters end, then check only those bytes: what
    // lies beyond the cut is never shown, and a cut sequence at the end of
    // the text is never read past.
    const str::count::CharPrefix prefix = str::count::prefix_of_chars(text, options_.precision);
    kept = text.substr_unchecked(0, prefix.bytes);
    if (str::from_utf8(Slice<const u8>(kept.bytes(), kept.size())).is_err())
      return ffi::display_bytes(Slice<const u8>(text.bytes(), text.size()), *this);
    chars = prefix.chars;
  } else {
    const Option<usize> counted = str::count::count_chars_if_utf8(text);
    if (counted.is_none()) return ffi::display_bytes(Slice<const u8>(text.bytes(), text.size()), *this);
    chars = *counted;
  }

  if (!(options_.flags & flags::WIDTH_GIVEN) || chars >= options_.width) return out_.write_str(kept);
  const Padding pad = split(static_cast<u16>(options_.width - chars), options_.get_align(), Alignment::Left);
  const char32 fill = options_.get_fill();
  if (write_fill(out_, fill, pad.pre).is_err()) return Err(Error{});
  if (out_.write_str(kept).is_err()) return Err(Error{});
  return write_fill(out_, fill, pad.post);
}

Result Formatter::pad_integral(bool is_nonnegative, Str prefix, Str digits) {
  Str sign;
  if (!is_nonnegative) sign = "-";
  else if (options_.flags & flags::SIGN_PLUS) sign = "+";
  usize len = digits.size() + sign.size();
  if (options_.flags & flags::ALTERNATE) len += str::count::count_chars(prefix);
  else prefix = Str();

  const u16 width = (options_.flags & flags::WIDTH_GIVEN) ? options_.width : 0;
  if (len >= width) {
    if (write_sign_prefix(out_, sign, prefix).is_err()) return Err(Error{});
    return out_.write_str(digits);
  }
  const u16 padding = static_cast<u16>(width - len);
  if (options_.flags & flags::SIGN_AWARE_ZERO_PAD) {
    // While the zeros go out the options read fill "0", aligned right.
    const FormattingOptions saved = options_;
    options_.fill(U'0').align(Some(Alignment::Right));
    Result r = write_sign_prefix(out_, sign, prefix);
    if (r.is_ok()) r = write_fill(out_, U'0', padding);
    if (r.is_ok()) r = out_.write_str(digits);
    options_ = saved;
    return r;
  }
  const Padding pad = split(padding, options_.get_align(), Alignment::Right);
  const char32 fill = options_.get_fill();
  if (write_fill(out_, fill, pad.pre).is_err()) return Err(Error{});
  if (write_sign_prefix(out_, sign, prefix).is_err()) return Err(Error{});
  if (out_.write_str(digits).is_err()) return Err(Error{});
  return write_fill(out_, fill, pad.post);
}

Result Formatter::pad_formatted_parts(const Formatted& formatted) {
  u16 width = (options_.flags & flags::WIDTH_GIVEN) ? options_.width : 0;
  if (width == 0) return write_formatted_parts(formatted);

  Formatted f = formatted;
  const FormattingOptions saved = options_;
  Result r = Ok();
  if (options_.flags & flags::SIGN_AWARE_ZERO_PAD) {
    r = out_.write_str(f.sign);
    width = f.sign.size() >= width ? 0 : static_cast<u16>(width - f.sign.size());
    f.sign = Str();
    options_.fill(U'0').align(Some(Alignment::Right));
  }
  if (r.is_ok()) {
    const usize len = f.len();
    if (len >= width) {
      r = write_formatted_parts(f);
    } else {
      const Padding pad = split(static_cast<u16>(width - len), options_.get_align(), Alignment::Right);
      const char32 fill = options_.get_fill();
      r = write_fill(out_, fill, pad.pre);
      if (r.is_ok()) r = write_formatted_parts(f);
      if (r.is_ok()) r = write_fill(out_, fill, pad.post);
    }
  }
  options_ = saved;
  return r;
}

Result Formatter::write_formatted_parts(const Formatted& formatted) { return formatted.write(out_); }

namespace {

// Counts the characters written into it, bytes that are not UTF-8 as their
// lossy form would show them (the renderer's bytes themselves go out as
// they are).
struct CharCounter {
  usize chars = 0;
  Result write_str(Str text) {
    chars += str::count::count_chars_lossy(text);
    return Ok();
  }
};

}  // namespace

Result Formatter::pad_rendered_with(const void* renderer, Result (*render)(const void*, Formatter&)) {
  if (!(options_.flags & flags::WIDTH_GIVEN)) return render(renderer, *this);
  FormattingOptions inner = options_;
  inner.flags = (inner.flags & ~(flags::WIDTH_GIVEN | flags::FILL_MASK | flags::ALIGN_MASK)) | u32{' '} |
                flags::ALIGN_UNKNOWN;
  inner.width = 0;
  CharCounter counter;
  Formatter measuring(Write::of(counter), inner);
  if (render(renderer, measuring).is_err()) return Err(Error{});
  Formatter writing(out_, inner);
  if (counter.chars >= options_.width) return render(renderer, writing);
  const Padding pad = split(static_cast<u16>(options_.width - counter.chars), options_.get_align(), Alignment::Left);
  const char32 fill = options_.get_fill();
  if (write_fill(out_, fill, pad.pre).is_err()) return Err(Error{});
  if (render(renderer, writing).is_err()) return Err(Error{});
  return write_fill(out_, fill, pad.post);
}

}  // namespace vorx::core::fmt
