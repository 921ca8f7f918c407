// The reference forms of Result: Result<T&, E>, a reference or an error, for
// operations that hand out a place they keep (a cell's value, a lock's
// data); Result<T&, E&> and Result<void, E&>, what as_ref() and as_mut() of
// a Result give, owning nothing and copying freely.
//
//   Result<int&, Error> r = OkRef(x);
//   int& y = r.unwrap();
//
//   Result<std::string, Error> r = ...;
//   usize n = r.as_ref().map_or(usize{0}, [](const std::string& s) { return s.size(); });
//   if (auto e = r.as_ref().err_opt()) report(*e);
//
// They are Result itself (result.hpp), with its whole interface: a view
// maps, chains and unwraps like the Result it views. This header gives the
// initialisers that make them.
#pragma once

#include "vorx/core/base/construct.hpp"

namespace vorx::core {

// OkRef(x): the initialiser of a Result<T&, E> (or a view) that refers to x.
template <class T>
struct OkRefValue {
  T* ptr;
};
template <class T>
constexpr OkRefValue<T> OkRef(T& value) noexcept {
  return {core::addressof(value)};
}
// ErrRef(e): the error side of a Result<T&, E&> or Result<void, E&>.
template <class E>
struct ErrRefValue {
  E* ptr;
};
template <class E>
constexpr ErrRefValue<E> ErrRef(E& error) noexcept {
  return {core::addressof(error)};
}

}  // namespace vorx::core

namespace vorx {
using core::ErrRef;
using core::OkRef;
}  // namespace vorx

#include "vorx/core/result/result.hpp"
