// Declarations of the formatting engine that the vocabulary types need before
// the engine itself: the error value, the result type, the formatter and the
// formatting traits that a type specialises to become printable.
#pragma once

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

// Formatting traits. A type T becomes formattable by specialising these with
// a static member `fmt::Result fmt(const T&, Formatter&)`.
template <class T, class Enable = void>
struct Display;
template <class T, class Enable = void>
struct Debug;

// The formatting function stored in an argument slot.
using FmtFn = Result (*)(const void* value, Formatter& f);

}  // namespace vorx::core::fmt
