// The error values of path operations; both are empty.
//
//   StripPrefixError  strip_prefix: the base is not a prefix of the path
//                     ("prefix not found")
//   NormalizeError    normalize_lexically: a ".." climbs above the start
//                     ("parent reference `..` points outside of base directory")
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/fmt/fwd.hpp"

namespace vorx::path {

struct StripPrefixError {
  friend constexpr bool operator==(StripPrefixError, StripPrefixError) noexcept { return true; }
};

struct NormalizeError {
  friend constexpr bool operator==(NormalizeError, NormalizeError) noexcept { return true; }
};

}  // namespace vorx::path

namespace vorx::core::fmt {
template <>
struct Display<vorx::path::StripPrefixError> {
  VORX_API static Result fmt(const vorx::path::StripPrefixError& e, Formatter& f);
};
// StripPrefixError(())
template <>
struct Debug<vorx::path::StripPrefixError> {
  VORX_API static Result fmt(const vorx::path::StripPrefixError& e, Formatter& f);
};
template <>
struct Display<vorx::path::NormalizeError> {
  VORX_API static Result fmt(const vorx::path::NormalizeError& e, Formatter& f);
};
// NormalizeError
template <>
struct Debug<vorx::path::NormalizeError> {
  VORX_API static Result fmt(const vorx::path::NormalizeError& e, Formatter& f);
};
}  // namespace vorx::core::fmt
