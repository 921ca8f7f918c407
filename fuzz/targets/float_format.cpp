// Float formatting on arbitrary bit patterns and options: every width
// (f64, f32, f16 by its bits), every trait, fill, alignment, sign, "0",
// width and precision. The output never exceeds what the options ask for,
// shortest forms read back as the value, and fixed precision up to 40
// digits equals snprintf's correctly rounded text.
#include <stdio.h>

#include <bit>
#include <cmath>
#include <string>

#include "fuzz/support/fuzz_input.hpp"
#include "vorx/core/num/dec2flt/dec2flt.hpp"
#include "vorx/core/num/flt2dec/float_fmt.hpp"

namespace {

using vorx::fuzz::check;
using vorx::fuzz::FuzzInput;
using vorx::fuzz::StringSink;
namespace fmt = vorx::core::fmt;
namespace f2d = vorx::core::num::imp::flt2dec;

std::string run(int trait, f2d::FloatFormat format, vorx::u64 bits, fmt::FormattingOptions o) {
  StringSink sink;
  fmt::Formatter f(fmt::Write::of(sink), o);
  fmt::Result r = vorx::Ok();
  switch (trait) {
    case 0: r = fmt::flt::float_display(format, bits, f); break;
    case 1: r = fmt::flt::float_debug(format, bits, f); break;
    case 2: r = fmt::flt::float_exp(format, bits, false, f); break;
    default: r = fmt::flt::float_exp(format, bits, true, f); break;
  }
  check(r.is_ok(), "formatting into a string failed");
  return sink.text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  FuzzInput in(data, size);
  const unsigned width_kind = in.below(3);
  const f2d::FloatFormat format = width_kind == 0 ? f2d::F64 : width_kind == 1 ? f2d::F32 : f2d::F16;
  const vorx::u64 bits = in.take<vorx::u64>() & (format.sign_bit() | format.magnitude_mask());
  const int trait = static_cast<int>(in.below(4));
  const unsigned flags = in.take<unsigned char>();
  // Exponent-form precision stays below the 1024-digit limit, where it panics by design.
  const vorx::u16 precision = static_cast<vorx::u16>(in.take<vorx::u16>() % 1100);
  const vorx::u16 width = static_cast<vorx::u16>(in.take<vorx::u16>() % 400);

  fmt::FormattingOptions o;
  o.sign_plus(flags & 1).sign_aware_zero_pad(flags & 2);
  if (flags & 4) o.width_opt(vorx::core::Some(vorx::u16{width}));
  const bool with_precision = (flags & 8) && !(trait >= 2 && precision >= 1023);
  if (with_precision) o.precision_opt(vorx::core::Some(vorx::u16{precision}));
  if (flags & 16) o.align(vorx::core::Some(static_cast<fmt::Alignment>((flags >> 5) % 3)));
  if (flags & 128) o.fill(U'*');

  const std::string text = run(trait, format, bits, o);
  // The unpadded text: the same call without width.
  fmt::FormattingOptions bare = o;
  bare.width_opt(vorx::core::None);
  const std::string plain = run(trait, format, bits, bare);
  if (flags & 4) {
    check(text.size() == (plain.size() >= width ? plain.size() : width), "padding to the wrong width", text, plain);
  } else {
    check(text == plain, "the same options wrote twice differently", text, plain);
  }

  // Read the plain text back at the value's width (NaN compares by kind).
  const double value = width_kind == 0 ? std::bit_cast<double>(bits)
                       : width_kind == 1 ? double(std::bit_cast<float>(vorx::u32(bits)))
                                         : 0.0;
  if (width_kind < 2 && !with_precision) {
    if (width_kind == 0) {
      auto back = vorx::parse<double>(vorx::Str(plain));
      check(back.is_ok(), "shortest text does not parse", plain);
      const double b = back.unwrap();
      check(std::isnan(value) ? std::isnan(b) : std::bit_cast<vorx::u64>(b) == bits, "shortest text reads back wrong", plain);
    } else {
      auto back = vorx::parse<float>(vorx::Str(plain));
      check(back.is_ok(), "shortest text does not parse", plain);
      const float b = back.unwrap();
      check(std::isnan(value) ? std::isnan(b) : std::bit_cast<vorx::u32>(b) == vorx::u32(bits), "shortest text reads back wrong", plain);
    }
  }
  if (width_kind < 2 && with_precision && precision <= 40 && trait <= 1 && !(flags & 1) && std::isfinite(value)) {
    char want[400];
    snprintf(want, sizeof want, "%.*f", int(precision), value);
    check(plain == want, "fixed precision differs from snprintf", plain, want);
  }
  return 0;
}
