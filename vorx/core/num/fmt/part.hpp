// Part and Formatted: a number already broken into pieces, waiting to be
// padded. Float rendering and the integer exponent form produce these; the
// formatter's pad_formatted_parts lays them out.
//
//   Part parts[] = {Part::copy("1.5"), Part::zero(3), Part::copy("e"), Part::number(7)};
//   Formatted f{"-", parts};   // "-1.5000e7"
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/fmt/fwd.hpp"
#include "vorx/core/slice/slice.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::core::fmt {
struct Write;
}

namespace vorx::core::num::imp::fmt {

struct Part {
  enum class Kind : u8 { Zero, Num, Copy };

  Kind kind;
  u16 num;       // Num: the value
  usize zeros;   // Zero: how many "0" characters
  Str bytes;     // Copy: ASCII text written unchanged

  static constexpr Part zero(usize n) noexcept { return Part{Kind::Zero, 0, n, Str()}; }
  static constexpr Part number(u16 v) noexcept { return Part{Kind::Num, v, 0, Str()}; }
  static constexpr Part copy(Str text) noexcept { return Part{Kind::Copy, 0, 0, text}; }

  // The number of bytes the part writes.
  constexpr usize len() const noexcept {
    switch (kind) {
      case Kind::Zero: return zeros;
      case Kind::Num: return num < 10 ? 1 : num < 100 ? 2 : num < 1000 ? 3 : num < 10000 ? 4 : 5;
      case Kind::Copy: return bytes.size();
    }
    return 0;
  }
  // Writes the part into `out`.
  VORX_API core::fmt::Result write(core::fmt::Write out) const;
};

struct Formatted {
  Str sign;
  Slice<const Part> parts;

  // Sign plus parts, in bytes (saturating).
  constexpr usize len() const noexcept {
    usize n = sign.size();
    for (const Part& p : parts) {
      const usize l = p.len();
      n = n + l < n ? ~usize{0} : n + l;
    }
    return n;
  }
  VORX_API core::fmt::Result write(core::fmt::Write out) const;
};

}  // namespace vorx::core::num::imp::fmt
