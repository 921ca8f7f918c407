// Reading numbers from arbitrary bytes: never a panic or a read past the
// input; an accepted float equals the C library's correctly rounded
// strtod/strtof of the same text, and an accepted integer prints back to
// the same digits.
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <bit>
#include <string>

#include "fuzz/support/fuzz_input.hpp"
#include "vorx/core/num/dec2flt/dec2flt.hpp"
#include "vorx/core/num/int_parse.hpp"

namespace {

using vorx::fuzz::check;

template <class F, class Bits>
void float_agrees(const std::string& text, F (*reference)(const char*, char**)) {
  auto r = vorx::parse<F>(vorx::core::Str(text.data(), text.size()));
  if (r.is_err()) return;
  char* end = nullptr;
  const F want = reference(text.c_str(), &end);
  check(end == text.c_str() + text.size(), "accepted a text the C library reads only in part", text);
  if (isnan(want)) {
    check(isnan(*r), "a NaN text gave a number", text);
    return;
  }
  check(std::bit_cast<Bits>(*r) == std::bit_cast<Bits>(want), "a float differs from the C library's", text);
}

template <class T>
void integer_round_trips(const std::string& text) {
  auto r = vorx::parse<T>(vorx::core::Str(text.data(), text.size()));
  if (r.is_err()) return;
  // Canonical digits: no sign for non-negative values, no leading zeros.
  std::string digits = text;
  bool negative = false;
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
    negative = digits[0] == '-';
    digits.erase(0, 1);
  }
  digits.erase(0, digits.find_first_not_of('0') == std::string::npos ? digits.size() - 1 : digits.find_first_not_of('0'));
  if (digits == "0") negative = false;
  const std::string want = (negative ? "-" : "") + digits;
  const std::string got = std::to_string(*r);
  check(got == want, "an integer does not print back", got, want);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  // The C library reads up to a NUL; keep the texts comparable.
  if (memchr(data, 0, size) != nullptr) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  float_agrees<double, vorx::u64>(text, strtod);
  float_agrees<float, vorx::u32>(text, strtof);
#ifdef __FLT16_MAX__
  (void)vorx::parse<_Float16>(vorx::core::Str(text.data(), text.size()));
#endif
  integer_round_trips<vorx::u64>(text);
  integer_round_trips<vorx::i64>(text);
  integer_round_trips<vorx::i8>(text);
  for (unsigned radix = 2; radix <= 36; radix += 17) (void)vorx::from_str_radix<vorx::u32>(vorx::core::Str(text.data(), text.size()), radix);
  return 0;
}
