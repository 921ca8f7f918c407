// Part::write and Formatted::write.
#include "vorx/core/num/fmt/part.hpp"

#include "vorx/core/fmt/write.hpp"
#include "vorx/core/num/fmt/digits.hpp"

namespace vorx::core::num::imp::fmt {

namespace {

using core::fmt::Error;

constexpr Str ZEROS64 = "0000000000000000000000000000000000000000000000000000000000000000";

}  // namespace

core::fmt::Result Part::write(core::fmt::Write out) const {
  switch (kind) {
    case Kind::Zero: {
      usize left = zeros;
      // A long run goes out in slices of the constant: 150 zeros become writes of 64, 64 and 22,
      // and a count of 0 writes nothing.
      while (left > 0) {
        const usize n = left < ZEROS64.size() ? left : ZEROS64.size();
        if (out.write_str(ZEROS64.substr_unchecked(0, n)).is_err()) return Err(Error{});
        left -= n;
      }
      return Ok();
    }
    case Kind::Num: {
      // A u16 has at most five digits, so this buffer, sized for a u64, cannot overflow.
      char buf[MAX_U64_DIGITS];
      return out.write_str(Str(buf, write_decimal(num, buf)));
    }
    case Kind::Copy: return out.write_str(bytes);
  }
  return Ok();
}

core::fmt::Result Formatted::write(core::fmt::Write out) const {
  // An empty sign causes no write. The first failure stops the output, leaving earlier pieces
  // already written.
  if (!sign.is_empty() && out.write_str(sign).is_err()) return Err(Error{});
  for (const Part& p : parts)
    if (p.write(out).is_err()) return Err(Error{});
  return Ok();
}

}  // namespace vorx::core::num::imp::fmt
