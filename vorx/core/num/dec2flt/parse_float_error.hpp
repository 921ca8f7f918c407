// ParseFloatError: why a text is not a float. Display (padded as text):
// "cannot parse float from empty string" or "invalid float literal".
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/fmt/fwd.hpp"

namespace vorx::core::num {

enum class FloatErrorKind : u8 { Empty, Invalid };

class ParseFloatError {
 public:
  constexpr explicit ParseFloatError(FloatErrorKind kind) noexcept : kind_(kind) {}
  constexpr FloatErrorKind kind() const noexcept { return kind_; }

  VORX_API fmt::Result fmt(fmt::Formatter& f) const;
  // "ParseFloatError { kind: Empty }".
  VORX_API fmt::Result fmt_debug(fmt::Formatter& f) const;

  friend constexpr bool operator==(const ParseFloatError&, const ParseFloatError&) noexcept = default;

 private:
  FloatErrorKind kind_;
};

}  // namespace vorx::core::num
