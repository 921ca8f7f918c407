// Declarations of the formatting engine that the vocabulary types need before
// the engine itself: the error value, the result type, the formatter and the
// formatting traits that a type specialises to become printable.
//
// Making a type formattable
// -------------------------
// A placeholder picks a trait by its type letter: "{}" Display, "{:?}" Debug,
// "{:x}" LowerHex, "{:X}" UpperHex, "{:o}" Octal, "{:b}" Binary, "{:e}"
// LowerExp, "{:E}" UpperExp, "{:p}" Pointer. A type T supports a trait when
// the trait's specialisation for T has a static member
//
//   static vorx::core::fmt::Result fmt(const T& value, vorx::core::fmt::Formatter& f);
//
// Either specialise the trait:
//
//   template <>
//   struct vorx::core::fmt::Display<Point> {
//     static vorx::core::fmt::Result fmt(const Point& p, vorx::core::fmt::Formatter& f) {
//       return vorx::write<"({}, {})">(f, p.x, p.y);
//     }
//   };
//
// or give the type members, which the primary templates pick up:
//
//   struct Point {
//     int x, y;
//     vorx::core::fmt::Result fmt(vorx::core::fmt::Formatter& f) const;        // Display
//     vorx::core::fmt::Result fmt_debug(vorx::core::fmt::Formatter& f) const;  // Debug
//   };
//
// Debug output is usually built with the formatter's builders:
// `f.debug_struct("Point").field("x", x).field("y", y).finish()`. A Display
// that should honour width and fill ("{:<8}") as one piece renders through
// `f.pad_rendered(...)` (see formatter.hpp).
#pragma once

#include <concepts>
#include <type_traits>

#include "vorx/core/base/types.hpp"

namespace vorx::core {
template <class T, class E>
class Result;
}

namespace vorx::core::fmt {

// A sink failed. It has no content; formatting code only passes it on.
struct Error {
  friend constexpr bool operator==(Error, Error) noexcept { return true; }
};

using Result = core::Result<void, Error>;

class Formatter;
class Arguments;

// Formatting traits. A type T becomes formattable by specialising these with
// a static member `fmt::Result fmt(const T&, Formatter&)` (see above).
template <class T, class Enable = void>
struct Display;
template <class T, class Enable = void>
struct Debug;
template <class T, class Enable = void>
struct LowerHex;
template <class T, class Enable = void>
struct UpperHex;
template <class T, class Enable = void>
struct Octal;
template <class T, class Enable = void>
struct Binary;
template <class T, class Enable = void>
struct LowerExp;
template <class T, class Enable = void>
struct UpperExp;
template <class T, class Enable = void>
struct Pointer;

// The formatting function stored in an argument slot.
using FmtFn = Result (*)(const void* value, Formatter& f);

// A type whose member `fmt(Formatter&) const` is its Display.
template <class T>
concept HasDisplayMember = requires(const T& v, Formatter& f) {
  { v.fmt(f) } -> std::same_as<Result>;
};
// A type whose member `fmt_debug(Formatter&) const` is its Debug.
template <class T>
concept HasDebugMember = requires(const T& v, Formatter& f) {
  { v.fmt_debug(f) } -> std::same_as<Result>;
};

}  // namespace vorx::core::fmt
