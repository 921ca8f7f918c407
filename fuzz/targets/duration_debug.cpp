// Duration's Debug form for any seconds, nanoseconds, precision, width, fill,
// alignment and sign flag, against a reference that works on the whole value
// in 128-bit nanoseconds.
#include <string>

#include "fuzz/support/fuzz_input.hpp"
#include "vorx/core/time/duration.hpp"

namespace {

using vorx::fuzz::FuzzInput;
using vorx::fuzz::StringSink;
using vorx::fuzz::append_utf8;
namespace fmt = vorx::core::fmt;
using vorx::core::time::Duration;
using u128 = unsigned __int128;
using vorx::u16;
using vorx::u32;
using vorx::u64;

std::string decimal(u128 v) {
  std::string s;
  do {
    s.insert(s.begin(), char('0' + int(v % 10)));
    v /= 10;
  } while (v != 0);
  return s;
}

// The text the Debug form must produce, built from the value as a count of
// nanoseconds: choose the unit, round the scaled value half to even at the
// precision, and pad the whole.
std::string reference(const Duration& d, const fmt::FormattingOptions& o) {
  const u128 nanos = u128(d.as_secs()) * 1'000'000'000u + d.subsec_nanos();
  u128 scale;  // nanoseconds per unit
  const char* unit;
  size_t unit_chars = 2;
  if (d.as_secs() > 0) {
    scale = 1'000'000'000u, unit = "s", unit_chars = 1;
  } else if (nanos >= 1'000'000) {
    scale = 1'000'000, unit = "ms";
  } else if (nanos >= 1'000) {
    scale = 1'000, unit = "\u00b5s";
  } else {
    scale = 1, unit = "ns";
  }
  const u128 integer = nanos / scale;
  const u128 fraction = nanos % scale;

  std::string digits;
  std::string whole;
  if (auto p = o.get_precision(); p.is_some()) {
    // Nine fraction digits hold every value exactly; more are zeros.
    const unsigned kept = *p < 9 ? *p : 9;
    u128 pow = 1;
    for (unsigned i = 0; i < kept; ++i) pow *= 10;
    const u128 num = fraction * pow;
    u128 n = integer * pow + num / scale;
    const u128 rest = num % scale;
    if (rest * 2 > scale || (rest * 2 == scale && (n & 1))) ++n;
    whole = decimal(n / pow);
    if (*p > 0) {
      std::string f = decimal(n % pow);
      digits = std::string(kept - f.size(), '0') + f + std::string(*p - kept, '0');
    }
  } else {
    whole = decimal(integer);
    u128 f = fraction;
    for (u128 worth = scale / 10; f != 0; worth /= 10) {
      digits += char('0' + int(f / worth));
      f %= worth;
    }
  }

  std::string body = o.get_sign_plus() ? "+" : "";
  body += whole;
  if (!digits.empty()) body += "." + digits;
  body += unit;

  const size_t chars = (o.get_sign_plus() ? 1 : 0) + whole.size() + (digits.empty() ? 0 : 1 + digits.size()) +
                       unit_chars;
  auto w = o.get_width();
  if (w.is_none() || chars >= *w) return body;
  const size_t pad = *w - chars;
  size_t before = 0;
  if (auto a = o.get_align(); a.is_some()) {
    if (*a == fmt::Alignment::Right) before = pad;
    else if (*a == fmt::Alignment::Center) before = pad / 2;
  }
  std::string out;
  for (size_t i = 0; i < before; ++i) append_utf8(out, o.get_fill());
  out += body;
  for (size_t i = before; i < pad; ++i) append_utf8(out, o.get_fill());
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  FuzzInput in(data, size);
  // Small seconds are the interesting ones for the unit choice: the first
  // byte picks how wide the seconds are.
  const unsigned shape = in.take<unsigned char>();
  u64 secs = in.take<u64>();
  if (shape & 1) secs = 0;
  else if (shape & 2) secs &= 0xFF;
  const u32 nanos = in.take<u32>() % 1'000'000'000u;
  const Duration d(secs, nanos);

  fmt::FormattingOptions o;
  const unsigned flags = in.take<unsigned char>();
  o.fill(flags & 1 ? vorx::fuzz::scalar_from(in.take<u32>()) : U' ');
  o.sign_plus(flags & 2);
  o.sign_aware_zero_pad(flags & 4);
  o.alternate(flags & 8);
  const unsigned align = (flags >> 4) & 3;
  o.align(align == 3 ? vorx::core::Option<fmt::Alignment>() : vorx::core::Some(fmt::Alignment(align)));
  if (flags & 64) o.width_opt(vorx::core::Some<u16>(in.take<u16>() % 64));
  if (flags & 128) o.precision_opt(vorx::core::Some<u16>(in.take<u16>() % 24));

  StringSink sink;
  fmt::Formatter f(fmt::Write::of(sink), o);
  vorx::fuzz::check(fmt::Debug<Duration>::fmt(d, f).is_ok(), "Duration Debug failed");
  const std::string want = reference(d, o);
  vorx::fuzz::check(sink.text == want, "Duration Debug", sink.text, want);
  return 0;
}
