// Result<T&, E>: a reference or an error, for operations that hand out a
// place they keep (a cell's value, a lock's data).
//
//   Result<int&, Error> r = OkRef(x);
//   int& y = r.unwrap();
//
// Included by result.hpp; use that header.
#pragma once

#include <type_traits>
#include <utility>

#include "vorx/core/base/construct.hpp"
#include "vorx/core/base/traits.hpp"
#include "vorx/core/result/result.hpp"

namespace vorx::core {

// Ok(std::ref(x)) as a Result<T&, E> initialiser.
template <class T>
struct OkRefValue {
  T* ptr;
};
template <class T>
constexpr OkRefValue<T> OkRef(T& value) noexcept {
  return {core::addressof(value)};
}

template <class T, class E>
class Result<T&, E> {
 public:
  using value_type = T&;
  using error_type = E;

  template <class U>
    requires std::is_convertible_v<U*, T*>
  constexpr Result(OkRefValue<U> ok) noexcept : ok_(true) {
    value_ = ok.ptr;
  }
  template <class U>
    requires core::traits::is_constructible<E, U&&>
  constexpr Result(ErrValue<U>&& err) : ok_(false) {
    core::construct_at(core::addressof(error_), std::move(err.error));
  }
  constexpr Result(Result&& o) noexcept(core::traits::is_nothrow_move_constructible<E>) : ok_(o.ok_) {
    if (ok_) value_ = o.value_;
    else core::construct_at(core::addressof(error_), std::move(o.error_));
  }
  Result& operator=(Result&&) = delete;
  constexpr ~Result() noexcept(core::traits::is_nothrow_destructible<E>) {
    if (!ok_) core::destroy_at(core::addressof(error_));
  }

  constexpr bool is_ok() const noexcept { return ok_; }
  constexpr bool is_err() const noexcept { return !ok_; }

  constexpr T& unwrap(panicking::Location loc = panicking::Location::caller()) const {
    if (!ok_) detail::unwrap_failed("called `Result::unwrap()` on an `Err` value", core::addressof(error_),
                                    &detail::debug_thunk<E>, loc);
    return *value_;
  }
  constexpr T& expect(Str message, panicking::Location loc = panicking::Location::caller()) const {
    if (!ok_) detail::unwrap_failed(message, core::addressof(error_), &detail::debug_thunk<E>, loc);
    return *value_;
  }

  // Unchecked access; the caller has tested the side.
  constexpr T& value() const noexcept { return *value_; }
  constexpr E& error() noexcept { return error_; }
  constexpr const E& error() const noexcept { return error_; }
  constexpr T& operator*() const noexcept { return *value_; }
  constexpr T* operator->() const noexcept { return value_; }

  constexpr Option<T&> ok() const noexcept {
    return ok_ ? Option<T&>::from_ptr(value_) : Option<T&>();
  }
  // The error, to propagate; panics on Ok.
  constexpr ErrValue<E> err(panicking::Location loc = panicking::Location::caller()) && {
    if (ok_) [[unlikely]] panicking::panic("called `Result::err()` on an `Ok` value", loc);
    return {std::move(error_)};
  }

 private:
  union {
    T* value_;
    E error_;
  };
  bool ok_;
};

}  // namespace vorx::core

namespace vorx {
using core::OkRef;
}
