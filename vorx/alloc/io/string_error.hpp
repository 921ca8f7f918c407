// StringError: the inner object of Error::make(kind, text), an owned copy
// of the text. Display writes it as it is; Debug writes it quoted and
// escaped.
#pragma once

#include "vorx/alloc/string/string.hpp"
#include "vorx/core/base/export.hpp"
#include "vorx/core/fmt/fwd.hpp"

namespace vorx::alloc::io {

struct StringError {
  String text;
};

}  // namespace vorx::alloc::io

namespace vorx::core::fmt {
template <>
struct Display<alloc::io::StringError> {
  VORX_API static Result fmt(const alloc::io::StringError& e, Formatter& f);
};
template <>
struct Debug<alloc::io::StringError> {
  VORX_API static Result fmt(const alloc::io::StringError& e, Formatter& f);
};
}  // namespace vorx::core::fmt
