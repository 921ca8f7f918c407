// Error::make: custom I/O errors, which own a heap object.
//
//   return Err(io::Error::make(io::ErrorKind::InvalidData, "bad header"));
//   return Err(io::Error::make(io::ErrorKind::Other, ParseError{line}));
//
// The object is any type with Display and Debug (and, optionally, a
// source() member naming its cause); the error's kind is the one given.
#pragma once

#include <type_traits>
#include <utility>

#include "vorx/alloc/boxed/box.hpp"
#include "vorx/alloc/io/custom_owner.hpp"
#include "vorx/alloc/io/string_error.hpp"
#include "vorx/core/error/dyn_error.hpp"
#include "vorx/core/io/error.hpp"

namespace vorx::core::io {

template <class E>
  requires(!std::is_convertible_v<E &&, Str>)
Error Error::make(ErrorKind kind, E&& error) {
  using T = std::decay_t<E>;
  auto inner = alloc::DynBox<core::error::ErrorVTable>::make(T(std::forward<E>(error)),
                                                             &core::error::error_vtable<T>);
  return Error(alloc::io::custom_owner_from_box(kind, std::move(inner)));
}

}  // namespace vorx::core::io
