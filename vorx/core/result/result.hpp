// Result<T, E>: a value or an error.
//
//   Result<int, Error> r = Ok(3);
//   if (r.is_err()) return r.err();   // converts to any Result<_, Error>
//   int x = r.unwrap();               // panics with the error's Debug form
//
// Result<void, E> carries only the error. Unwrapping the wrong side panics
// with the caller's location and the other side's Debug form.
#pragma once

#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "vorx/core/base/export.hpp"
#include "vorx/core/fmt/fwd.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/panicking/location.hpp"

namespace vorx::core {

template <class T>
struct OkValue {
  T value;
};
template <>
struct OkValue<void> {};
template <class E>
struct ErrValue {
  E error;
};

template <class T>
constexpr OkValue<std::decay_t<T>> Ok(T&& value) {
  return {std::forward<T>(value)};
}
constexpr OkValue<void> Ok() noexcept { return {}; }
template <class E>
constexpr ErrValue<std::decay_t<E>> Err(E&& error) {
  return {std::forward<E>(error)};
}

namespace detail {
// Panics with "{message}: {value:?}", the value rendered by `debug`.
[[noreturn]] VORX_API VORX_COLD void unwrap_failed(Str message, const void* value, fmt::FmtFn debug,
                                                   const panicking::Location& location);

// Formats a value of T with its Debug trait (defined below Result).
template <class T>
fmt::Result debug_thunk(const void* value, fmt::Formatter& f);
}  // namespace detail

template <class T, class E>
class Result {
 public:
  using value_type = T;
  using error_type = E;

  template <class U>
    requires std::is_constructible_v<T, U&&>
  constexpr Result(OkValue<U>&& ok) : ok_(true) {
    std::construct_at(&value_, std::move(ok.value));
  }
  template <class U>
    requires std::is_constructible_v<E, U&&>
  constexpr Result(ErrValue<U>&& err) : ok_(false) {
    std::construct_at(&error_, std::move(err.error));
  }
  constexpr Result(const Result& o) requires(std::is_copy_constructible_v<T> &&
                                             std::is_copy_constructible_v<E>)
      : ok_(o.ok_) {
    if (ok_) std::construct_at(&value_, o.value_);
    else std::construct_at(&error_, o.error_);
  }
  constexpr Result(Result&& o) noexcept(std::is_nothrow_move_constructible_v<T> &&
                                        std::is_nothrow_move_constructible_v<E>)
      : ok_(o.ok_) {
    if (ok_) std::construct_at(&value_, std::move(o.value_));
    else std::construct_at(&error_, std::move(o.error_));
  }
  constexpr Result& operator=(Result&& o) noexcept(std::is_nothrow_move_constructible_v<T> &&
                                                   std::is_nothrow_move_constructible_v<E>) {
    if (this != &o) {
      destroy();
      ok_ = o.ok_;
      if (ok_) std::construct_at(&value_, std::move(o.value_));
      else std::construct_at(&error_, std::move(o.error_));
    }
    return *this;
  }
  constexpr Result& operator=(const Result& o) requires(std::is_copy_constructible_v<T> &&
                                                        std::is_copy_constructible_v<E>) {
    if (this != &o) *this = Result(o);
    return *this;
  }
  // A side whose destructor may panic (an I/O error owning a custom object)
  // lets the panic unwind through here.
  constexpr ~Result() noexcept(kNothrowDestroy) { destroy(); }

  constexpr bool is_ok() const noexcept { return ok_; }
  constexpr bool is_err() const noexcept { return !ok_; }

  constexpr T unwrap(panicking::Location loc = panicking::Location::caller()) && {
    if (!ok_) detail::unwrap_failed("called `Result::unwrap()` on an `Err` value", &error_,
                                    &detail::debug_thunk<E>, loc);
    return std::move(value_);
  }
  constexpr T& unwrap(panicking::Location loc = panicking::Location::caller()) & {
    if (!ok_) detail::unwrap_failed("called `Result::unwrap()` on an `Err` value", &error_,
                                    &detail::debug_thunk<E>, loc);
    return value_;
  }
  constexpr T expect(Str message, panicking::Location loc = panicking::Location::caller()) && {
    if (!ok_) detail::unwrap_failed(message, &error_, &detail::debug_thunk<E>, loc);
    return std::move(value_);
  }
  constexpr E unwrap_err(panicking::Location loc = panicking::Location::caller()) && {
    if (ok_) detail::unwrap_failed("called `Result::unwrap_err()` on an `Ok` value", &value_,
                                   &detail::debug_thunk<T>, loc);
    return std::move(error_);
  }
  constexpr T unwrap_or(T fallback) && { return ok_ ? std::move(value_) : std::move(fallback); }

  // Unchecked access; the caller has tested the side.
  constexpr T& value() noexcept { return value_; }
  constexpr const T& value() const noexcept { return value_; }
  constexpr E& error() noexcept { return error_; }
  constexpr const E& error() const noexcept { return error_; }
  constexpr T* operator->() noexcept { return &value_; }
  constexpr const T* operator->() const noexcept { return &value_; }
  constexpr T& operator*() noexcept { return value_; }
  constexpr const T& operator*() const noexcept { return value_; }

  constexpr Option<T> ok() && {
    if (ok_) return Some(std::move(value_));
    return None;
  }
  // The error, moved out (for `return r.err();` into a Result of another
  // value type, or to inspect it); the value side is dropped.
  constexpr ErrValue<E> err() && { return {std::move(error_)}; }
  constexpr Option<E> err_opt() && {
    if (!ok_) return Some(std::move(error_));
    return None;
  }

  template <class F>
  constexpr auto map(F&& f) && -> Result<std::invoke_result_t<F, T&&>, E> {
    if (!ok_) return ErrValue<E>{std::move(error_)};
    return Ok(std::forward<F>(f)(std::move(value_)));
  }
  template <class F>
  constexpr auto map_err(F&& f) && -> Result<T, std::invoke_result_t<F, E&&>> {
    if (ok_) return OkValue<T>{std::move(value_)};
    return Err(std::forward<F>(f)(std::move(error_)));
  }
  template <class F>
  constexpr auto and_then(F&& f) && -> std::invoke_result_t<F, T&&> {
    if (!ok_) return ErrValue<E>{std::move(error_)};
    return std::forward<F>(f)(std::move(value_));
  }

  friend constexpr bool operator==(const Result& a, const Result& b) {
    if (a.ok_ != b.ok_) return false;
    return a.ok_ ? a.value_ == b.value_ : a.error_ == b.error_;
  }

 private:
  static constexpr bool kNothrowDestroy =
      std::is_nothrow_destructible_v<T> && std::is_nothrow_destructible_v<E>;
  constexpr void destroy() noexcept(kNothrowDestroy) {
    if (ok_) std::destroy_at(&value_);
    else std::destroy_at(&error_);
  }

  union {
    T value_;
    E error_;
  };
  bool ok_;
};

// Success without a value, or an error. A specialisation for an error type
// with a spare bit pattern (the one-word I/O error) may shrink this to the
// error alone.
template <class E>
class Result<void, E> {
 public:
  using value_type = void;
  using error_type = E;

  constexpr Result(OkValue<void>) noexcept {}
  template <class U>
    requires std::is_constructible_v<E, U&&>
  constexpr Result(ErrValue<U>&& err) : error_(Some(E(std::move(err.error)))) {}

  constexpr bool is_ok() const noexcept { return error_.is_none(); }
  constexpr bool is_err() const noexcept { return error_.is_some(); }

  constexpr void unwrap(panicking::Location loc = panicking::Location::caller()) const {
    if (error_.is_some())
      detail::unwrap_failed("called `Result::unwrap()` on an `Err` value", &*error_,
                            &detail::debug_thunk<E>, loc);
  }
  constexpr void expect(Str message, panicking::Location loc = panicking::Location::caller()) const {
    if (error_.is_some()) detail::unwrap_failed(message, &*error_, &detail::debug_thunk<E>, loc);
  }
  constexpr E unwrap_err(panicking::Location loc = panicking::Location::caller()) && {
    if (error_.is_none()) panicking::panic("called `Result::unwrap_err()` on an `Ok` value: ()", loc);
    return std::move(*error_);
  }
  constexpr E& error() noexcept { return *error_; }
  constexpr const E& error() const noexcept { return *error_; }
  constexpr ErrValue<E> err() && { return {std::move(*error_)}; }
  constexpr Option<E> err_opt() && { return std::move(error_); }

  template <class F>
  constexpr auto map_err(F&& f) && -> Result<void, std::invoke_result_t<F, E&&>> {
    if (error_.is_none()) return Ok();
    return Err(std::forward<F>(f)(std::move(*error_)));
  }

  friend constexpr bool operator==(const Result& a, const Result& b) { return a.error_ == b.error_; }

 private:
  Option<E> error_;
};

namespace detail {
template <class T>
fmt::Result debug_thunk(const void* value, fmt::Formatter& f) {
  return fmt::Debug<T>::fmt(*static_cast<const T*>(value), f);
}
}  // namespace detail

}  // namespace vorx::core

namespace vorx {
using core::Err;
using core::Ok;
using core::Result;
}  // namespace vorx

// VORX_TRY(expr): evaluates a Result; returns its error from the enclosing
// function, otherwise yields the value.
#define VORX_TRY(...)                                        \
  __extension__({                                            \
    auto vorx_try_result_ = (__VA_ARGS__);                   \
    if (vorx_try_result_.is_err())                           \
      return ::std::move(vorx_try_result_).err();            \
    ::vorx::core::detail::take_ok(::std::move(vorx_try_result_)); \
  })

namespace vorx::core::detail {
template <class T, class E>
constexpr T take_ok(Result<T, E>&& r) {
  return std::move(r.value());
}
template <class E>
constexpr void take_ok(Result<void, E>&&) {}
}  // namespace vorx::core::detail

// The trait definitions need Result complete.
#include "vorx/core/fmt/traits.hpp"
