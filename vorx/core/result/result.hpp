// Result<T, E>: a value or an error.
//
//   Result<int, Error> r = Ok(3);
//   if (r.is_err()) return r.err();   // converts to any Result<_, Error>
//   int x = r.unwrap();               // panics with the error's Debug form
//
// Result<void, E> carries only the error. Unwrapping the wrong side panics
// with the caller's location and the other side's Debug form.
#pragma once

#include <type_traits>
#include <utility>

#include "vorx/core/base/construct.hpp"
#include "vorx/core/base/export.hpp"
#include "vorx/core/base/traits.hpp"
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

// Panics: a Result whose assignment was interrupted by a panic holds
// neither side.
[[noreturn]] VORX_API VORX_COLD void result_emptied(const panicking::Location& location);

// The Debug form of the unit value: "()".
VORX_API fmt::Result debug_unit(const void* unused, fmt::Formatter& f);

// Formats a value of T with its Debug trait (defined below Result).
template <class T>
fmt::Result debug_thunk(const void* value, fmt::Formatter& f);
}  // namespace detail

template <class T, class E>
class Result {
  using Location = panicking::Location;

 public:
  using value_type = T;
  using error_type = E;

  template <class U>
    requires core::traits::is_constructible<T, U&&>
  constexpr Result(OkValue<U>&& ok) : value_(std::move(ok.value)), state_(kOk) {}
  template <class U>
    requires core::traits::is_constructible<E, U&&>
  constexpr Result(ErrValue<U>&& err) : error_(std::move(err.error)), state_(kErr) {}
  constexpr Result(const Result& o) requires(core::traits::is_copy_constructible<T> &&
                                             core::traits::is_copy_constructible<E>)
      : state_(kEmpty) {
    if (o.state_ == kOk) core::construct_at(core::addressof(value_), o.value_);
    else if (o.state_ == kErr) core::construct_at(core::addressof(error_), o.error_);
    state_ = o.state_;
  }
  constexpr Result(Result&& o) noexcept(kNothrowMove) : state_(kEmpty) {
    if (o.state_ == kOk) core::construct_at(core::addressof(value_), std::move(o.value_));
    else if (o.state_ == kErr) core::construct_at(core::addressof(error_), std::move(o.error_));
    state_ = o.state_;
  }
  // The old side goes before the new one is built. Should building it panic,
  // the Result holds neither side: destroying or assigning it is still
  // sound, and every checked accessor panics.
  constexpr Result& operator=(Result&& o) noexcept(kNothrowMove && kNothrowDestroy) {
    if (this != &o) {
      destroy();
      if (o.state_ == kOk) core::construct_at(core::addressof(value_), std::move(o.value_));
      else if (o.state_ == kErr) core::construct_at(core::addressof(error_), std::move(o.error_));
      state_ = o.state_;
    }
    return *this;
  }
  // The copy is made first, so a panicking copy leaves this Result as it was.
  constexpr Result& operator=(const Result& o) requires(core::traits::is_copy_constructible<T> &&
                                                        core::traits::is_copy_constructible<E>) {
    if (this != &o) *this = Result(o);
    return *this;
  }
  // A side whose destructor may panic (an I/O error owning a custom object)
  // lets the panic unwind through here.
  constexpr ~Result() noexcept(kNothrowDestroy) { destroy(); }

  constexpr bool is_ok() const noexcept { return state_ == kOk; }
  constexpr bool is_err() const noexcept { return state_ == kErr; }
  template <class P>
  constexpr bool is_ok_and(P&& pred) const {
    return state_ == kOk && static_cast<bool>(std::forward<P>(pred)(value_));
  }
  template <class P>
  constexpr bool is_err_and(P&& pred) const {
    return state_ == kErr && static_cast<bool>(std::forward<P>(pred)(error_));
  }

  // The value; panics with the error's Debug form.
  constexpr T& unwrap(Location loc = Location::caller()) & {
    if (state_ != kOk) unwrap_failed(kUnwrapMessage, loc);
    return value_;
  }
  constexpr const T& unwrap(Location loc = Location::caller()) const& {
    if (state_ != kOk) unwrap_failed(kUnwrapMessage, loc);
    return value_;
  }
  constexpr T unwrap(Location loc = Location::caller()) && {
    if (state_ != kOk) unwrap_failed(kUnwrapMessage, loc);
    return std::move(value_);
  }
  // The value; panics with "{message}: {error:?}".
  constexpr T& expect(Str message, Location loc = Location::caller()) & {
    if (state_ != kOk) unwrap_failed(message, loc);
    return value_;
  }
  constexpr const T& expect(Str message, Location loc = Location::caller()) const& {
    if (state_ != kOk) unwrap_failed(message, loc);
    return value_;
  }
  constexpr T expect(Str message, Location loc = Location::caller()) && {
    if (state_ != kOk) unwrap_failed(message, loc);
    return std::move(value_);
  }
  // The error; panics with the value's Debug form.
  constexpr E& unwrap_err(Location loc = Location::caller()) & {
    if (state_ != kErr) unwrap_err_failed(kUnwrapErrMessage, loc);
    return error_;
  }
  constexpr const E& unwrap_err(Location loc = Location::caller()) const& {
    if (state_ != kErr) unwrap_err_failed(kUnwrapErrMessage, loc);
    return error_;
  }
  constexpr E unwrap_err(Location loc = Location::caller()) && {
    if (state_ != kErr) unwrap_err_failed(kUnwrapErrMessage, loc);
    return std::move(error_);
  }
  constexpr E& expect_err(Str message, Location loc = Location::caller()) & {
    if (state_ != kErr) unwrap_err_failed(message, loc);
    return error_;
  }
  constexpr const E& expect_err(Str message, Location loc = Location::caller()) const& {
    if (state_ != kErr) unwrap_err_failed(message, loc);
    return error_;
  }
  constexpr E expect_err(Str message, Location loc = Location::caller()) && {
    if (state_ != kErr) unwrap_err_failed(message, loc);
    return std::move(error_);
  }

  // The value, or `fallback` / `f(error)` / T{} on an error.
  constexpr T unwrap_or(T fallback) && {
    return state_ == kOk ? std::move(value_) : std::move(fallback);
  }
  constexpr T unwrap_or(T fallback) const& { return state_ == kOk ? value_ : std::move(fallback); }
  template <class F>
  constexpr T unwrap_or_else(F&& f) && {
    if (state_ == kOk) return std::move(value_);
    check_err(Location::caller());
    return std::forward<F>(f)(std::move(error_));
  }
  template <class F>
  constexpr T unwrap_or_else(F&& f) const& {
    if (state_ == kOk) return value_;
    check_err(Location::caller());
    return std::forward<F>(f)(error_);
  }
  constexpr T unwrap_or_default() && {
    if (state_ == kOk) return std::move(value_);
    return T();
  }
  constexpr T unwrap_or_default() const& {
    if (state_ == kOk) return value_;
    return T();
  }

  // Unchecked access; the caller has tested the side.
  constexpr T& value() noexcept { return value_; }
  constexpr const T& value() const noexcept { return value_; }
  constexpr E& error() noexcept { return error_; }
  constexpr const E& error() const noexcept { return error_; }
  constexpr T* operator->() noexcept { return core::addressof(value_); }
  constexpr const T* operator->() const noexcept { return core::addressof(value_); }
  constexpr T& operator*() noexcept { return value_; }
  constexpr const T& operator*() const noexcept { return value_; }

  // The value as an Option, the error dropped.
  constexpr Option<T> ok() && {
    if (state_ == kOk) return Some(std::move(value_));
    return None;
  }
  constexpr Option<T> ok() const& {
    if (state_ == kOk) return Some(value_);
    return None;
  }
  // The error, to propagate: `return std::move(r).err();` (or `r.err()`,
  // which copies) converts to a Result of any value type with this error.
  // Panics on an Ok value; err_opt() is the form that asks.
  constexpr ErrValue<E> err(Location loc = Location::caller()) && {
    check_err(loc);
    return {std::move(error_)};
  }
  constexpr ErrValue<E> err(Location loc = Location::caller()) const& {
    check_err(loc);
    return {error_};
  }
  // The error as an Option, the value dropped.
  constexpr Option<E> err_opt() && {
    if (state_ == kErr) return Some(std::move(error_));
    return None;
  }
  constexpr Option<E> err_opt() const& {
    if (state_ == kErr) return Some(error_);
    return None;
  }

  // A view of either side (Result<const T&, const E&>), to inspect or map a
  // Result without moving out of it; as_mut() views it mutably.
  constexpr Result<const T&, const E&> as_ref(Location loc = Location::caller()) const;
  constexpr Result<T&, E&> as_mut(Location loc = Location::caller());

  template <class F>
  constexpr auto map(F&& f) && -> Result<std::invoke_result_t<F, T&&>, E> {
    if (state_ != kOk) return std::move(*this).err();
    return wrap_ok(std::forward<F>(f), std::move(value_));
  }
  template <class F>
  constexpr auto map(F&& f) const& -> Result<std::invoke_result_t<F, const T&>, E> {
    if (state_ != kOk) return err();
    return wrap_ok(std::forward<F>(f), value_);
  }
  template <class F>
  constexpr auto map_err(F&& f) && -> Result<T, std::invoke_result_t<F, E&&>> {
    if (state_ == kOk) return OkValue<T>{std::move(value_)};
    check_err(Location::caller());
    return Err(std::forward<F>(f)(std::move(error_)));
  }
  template <class F>
  constexpr auto map_err(F&& f) const& -> Result<T, std::invoke_result_t<F, const E&>> {
    if (state_ == kOk) return OkValue<T>{value_};
    check_err(Location::caller());
    return Err(std::forward<F>(f)(error_));
  }
  // f(value), itself a Result with this error type, or the error.
  template <class F>
  constexpr auto and_then(F&& f) && -> std::invoke_result_t<F, T&&> {
    if (state_ != kOk) return std::move(*this).err();
    return std::forward<F>(f)(std::move(value_));
  }
  template <class F>
  constexpr auto and_then(F&& f) const& -> std::invoke_result_t<F, const T&> {
    if (state_ != kOk) return err();
    return std::forward<F>(f)(value_);
  }
  // The value, or f(error), itself a Result with this value type.
  template <class F>
  constexpr auto or_else(F&& f) && -> std::invoke_result_t<F, E&&> {
    if (state_ == kOk) return OkValue<T>{std::move(value_)};
    check_err(Location::caller());
    return std::forward<F>(f)(std::move(error_));
  }
  template <class F>
  constexpr auto or_else(F&& f) const& -> std::invoke_result_t<F, const E&> {
    if (state_ == kOk) return OkValue<T>{value_};
    check_err(Location::caller());
    return std::forward<F>(f)(error_);
  }

  friend constexpr bool operator==(const Result& a, const Result& b) {
    if (a.state_ != b.state_) return false;
    if (a.state_ == kOk) return a.value_ == b.value_;
    return a.state_ == kEmpty || a.error_ == b.error_;
  }

 private:
  enum State : u8 { kErr, kOk, kEmpty };
  static constexpr bool kNothrowMove =
      core::traits::is_nothrow_move_constructible<T> && core::traits::is_nothrow_move_constructible<E>;
  static constexpr bool kNothrowDestroy =
      core::traits::is_nothrow_destructible<T> && core::traits::is_nothrow_destructible<E>;
  static constexpr Str kUnwrapMessage = "called `Result::unwrap()` on an `Err` value";
  static constexpr Str kUnwrapErrMessage = "called `Result::unwrap_err()` on an `Ok` value";

  template <class F, class V>
  static constexpr auto wrap_ok(F&& f, V&& v) -> Result<std::invoke_result_t<F, V&&>, E> {
    using U = std::invoke_result_t<F, V&&>;
    if constexpr (std::is_void_v<U>) {
      std::forward<F>(f)(std::forward<V>(v));
      return Ok();
    } else {
      return OkValue<U>{std::forward<F>(f)(std::forward<V>(v))};
    }
  }
  // The side is gone first: a destructor that panics leaves an empty Result.
  constexpr void destroy() noexcept(kNothrowDestroy) {
    const State was = state_;
    state_ = kEmpty;
    if (was == kOk) core::destroy_at(core::addressof(value_));
    else if (was == kErr) core::destroy_at(core::addressof(error_));
  }
  constexpr void check_err(const Location& loc) const {
    if (state_ == kEmpty) [[unlikely]] detail::result_emptied(loc);
    if (state_ != kErr) [[unlikely]] panicking::panic("called `Result::err()` on an `Ok` value", loc);
  }
  [[noreturn]] void unwrap_failed(Str message, const Location& loc) const {
    if (state_ == kEmpty) detail::result_emptied(loc);
    detail::unwrap_failed(message, core::addressof(error_), &detail::debug_thunk<E>, loc);
  }
  [[noreturn]] void unwrap_err_failed(Str message, const Location& loc) const {
    if (state_ == kEmpty) detail::result_emptied(loc);
    detail::unwrap_failed(message, core::addressof(value_), &detail::debug_thunk<T>, loc);
  }

  union {
    T value_;
    E error_;
  };
  State state_;
};

// Success without a value, or an error. A specialisation for an error type
// with a spare bit pattern (the one-word I/O error) may shrink this to the
// error alone.
template <class E>
class Result<void, E> {
  using Location = panicking::Location;

 public:
  using value_type = void;
  using error_type = E;

  constexpr Result(OkValue<void>) noexcept {}
  template <class U>
    requires core::traits::is_constructible<E, U&&>
  constexpr Result(ErrValue<U>&& err) : error_(std::in_place, std::move(err.error)) {}

  constexpr bool is_ok() const noexcept { return error_.is_none(); }
  constexpr bool is_err() const noexcept { return error_.is_some(); }
  template <class P>
  constexpr bool is_err_and(P&& pred) const {
    return error_.is_some() && static_cast<bool>(std::forward<P>(pred)(*error_));
  }

  constexpr void unwrap(Location loc = Location::caller()) const {
    if (error_.is_some())
      detail::unwrap_failed("called `Result::unwrap()` on an `Err` value", core::addressof(*error_),
                            &detail::debug_thunk<E>, loc);
  }
  constexpr void expect(Str message, Location loc = Location::caller()) const {
    if (error_.is_some())
      detail::unwrap_failed(message, core::addressof(*error_), &detail::debug_thunk<E>, loc);
  }
  constexpr E& unwrap_err(Location loc = Location::caller()) & {
    if (error_.is_none()) unwrap_err_failed(kUnwrapErrMessage, loc);
    return *error_;
  }
  constexpr const E& unwrap_err(Location loc = Location::caller()) const& {
    if (error_.is_none()) unwrap_err_failed(kUnwrapErrMessage, loc);
    return *error_;
  }
  constexpr E unwrap_err(Location loc = Location::caller()) && {
    if (error_.is_none()) unwrap_err_failed(kUnwrapErrMessage, loc);
    return std::move(*error_);
  }
  constexpr E& expect_err(Str message, Location loc = Location::caller()) & {
    if (error_.is_none()) unwrap_err_failed(message, loc);
    return *error_;
  }
  constexpr const E& expect_err(Str message, Location loc = Location::caller()) const& {
    if (error_.is_none()) unwrap_err_failed(message, loc);
    return *error_;
  }
  constexpr E expect_err(Str message, Location loc = Location::caller()) && {
    if (error_.is_none()) unwrap_err_failed(message, loc);
    return std::move(*error_);
  }

  constexpr E& error() noexcept { return *error_; }
  constexpr const E& error() const noexcept { return *error_; }
  // A view of this Result without moving out of it: Ok, or a reference to
  // the error; as_mut() views it mutably.
  constexpr Result<void, const E&> as_ref() const noexcept;
  constexpr Result<void, E&> as_mut() noexcept;
  // The error, to propagate (see Result<T, E>::err); panics on Ok.
  constexpr ErrValue<E> err(Location loc = Location::caller()) && {
    if (error_.is_none()) [[unlikely]] err_failed(loc);
    return {std::move(*error_)};
  }
  constexpr ErrValue<E> err(Location loc = Location::caller()) const& {
    if (error_.is_none()) [[unlikely]] err_failed(loc);
    return {*error_};
  }
  constexpr Option<E> err_opt() && { return std::move(error_); }
  constexpr Option<E> err_opt() const& { return error_; }

  template <class F>
  constexpr auto map(F&& f) && -> Result<std::invoke_result_t<F>, E> {
    if (error_.is_some()) return ErrValue<E>{std::move(*error_)};
    return run_ok(std::forward<F>(f));
  }
  template <class F>
  constexpr auto map(F&& f) const& -> Result<std::invoke_result_t<F>, E> {
    if (error_.is_some()) return ErrValue<E>{*error_};
    return run_ok(std::forward<F>(f));
  }
  template <class F>
  constexpr auto map_err(F&& f) && -> Result<void, std::invoke_result_t<F, E&&>> {
    if (error_.is_none()) return Ok();
    return Err(std::forward<F>(f)(std::move(*error_)));
  }
  template <class F>
  constexpr auto map_err(F&& f) const& -> Result<void, std::invoke_result_t<F, const E&>> {
    if (error_.is_none()) return Ok();
    return Err(std::forward<F>(f)(*error_));
  }
  // f(), itself a Result with this error type, or the error.
  template <class F>
  constexpr auto and_then(F&& f) && -> std::invoke_result_t<F> {
    if (error_.is_some()) return ErrValue<E>{std::move(*error_)};
    return std::forward<F>(f)();
  }
  template <class F>
  constexpr auto and_then(F&& f) const& -> std::invoke_result_t<F> {
    if (error_.is_some()) return ErrValue<E>{*error_};
    return std::forward<F>(f)();
  }
  // Ok, or f(error), itself a Result<void, _>.
  template <class F>
  constexpr auto or_else(F&& f) && -> std::invoke_result_t<F, E&&> {
    if (error_.is_none()) return Ok();
    return std::forward<F>(f)(std::move(*error_));
  }
  template <class F>
  constexpr auto or_else(F&& f) const& -> std::invoke_result_t<F, const E&> {
    if (error_.is_none()) return Ok();
    return std::forward<F>(f)(*error_);
  }
  // Runs f(error) on an error.
  template <class F>
  constexpr void unwrap_or_else(F&& f) && {
    if (error_.is_some()) std::forward<F>(f)(std::move(*error_));
  }
  template <class F>
  constexpr void unwrap_or_else(F&& f) const& {
    if (error_.is_some()) std::forward<F>(f)(*error_);
  }

  friend constexpr bool operator==(const Result& a, const Result& b) { return a.error_ == b.error_; }

 private:
  static constexpr Str kUnwrapErrMessage = "called `Result::unwrap_err()` on an `Ok` value";
  [[noreturn]] static void unwrap_err_failed(Str message, const Location& loc) {
    detail::unwrap_failed(message, nullptr, &detail::debug_unit, loc);
  }
  [[noreturn]] static void err_failed(const Location& loc) {
    panicking::panic("called `Result::err()` on an `Ok` value", loc);
  }
  template <class F>
  static constexpr auto run_ok(F&& f) -> Result<std::invoke_result_t<F>, E> {
    using U = std::invoke_result_t<F>;
    if constexpr (std::is_void_v<U>) {
      std::forward<F>(f)();
      return Ok();
    } else {
      return OkValue<U>{std::forward<F>(f)()};
    }
  }

  Option<E> error_;
};

namespace detail {
template <class T>
inline constexpr bool kHasDebug = requires { &fmt::Debug<T>::fmt; };

template <class T>
fmt::Result debug_thunk(const void* value, fmt::Formatter& f) {
  static_assert(kHasDebug<T>,
                "unwrapping a Result reports the other side's Debug form, and this type has none: "
                "specialise vorx::core::fmt::Debug<T>, give the type a member `Result fmt_debug(Formatter&) "
                "const`, or for the standard library's types include \"vorx/core/fmt/impls/std.hpp\"");
  if constexpr (kHasDebug<T>) {
    return fmt::Debug<T>::fmt(*static_cast<const T*>(value), f);
  } else {  // only the assertion's message, not a second error
    (void)value;
    (void)f;
    return Ok();
  }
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

// The reference forms (and as_ref's view) and the trait definitions need
// Result complete.
#include "vorx/core/result/result_ref.hpp"
#include "vorx/core/fmt/traits.hpp"
