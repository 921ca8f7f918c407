// Result<T&, E>: a reference or an error, for operations that hand out a
// place they keep (a cell's value, a lock's data).
//
//   Result<int&, Error> r = OkRef(x);
//   int& y = r.unwrap();
//
// Result<T&, E&>: a reference to either side, what as_ref() and as_mut() of
// a Result give; it owns nothing and copies freely.
//
//   Result<std::string, Error> r = ...;
//   usize n = r.as_ref().map_or(usize{0}, [](const std::string& s) { return s.size(); });
//   if (auto e = r.as_ref().err_opt()) report(*e);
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
// The error side of a Result<T&, E&>.
template <class E>
struct ErrRefValue {
  E* ptr;
};
template <class E>
constexpr ErrRefValue<E> ErrRef(E& error) noexcept {
  return {core::addressof(error)};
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
  template <class P>
  constexpr bool is_ok_and(P&& pred) const {
    return ok_ && static_cast<bool>(std::forward<P>(pred)(*value_));
  }
  template <class P>
  constexpr bool is_err_and(P&& pred) const {
    return !ok_ && static_cast<bool>(std::forward<P>(pred)(error_));
  }

  constexpr T& unwrap(panicking::Location loc = panicking::Location::caller()) const {
    if (!ok_) detail::unwrap_failed("called `Result::unwrap()` on an `Err` value", core::addressof(error_),
                                    &detail::debug_thunk<E>, loc);
    return *value_;
  }
  constexpr T& expect(Str message, panicking::Location loc = panicking::Location::caller()) const {
    if (!ok_) detail::unwrap_failed(message, core::addressof(error_), &detail::debug_thunk<E>, loc);
    return *value_;
  }
  // The error; panics with the referenced value's Debug form.
  constexpr E& unwrap_err(panicking::Location loc = panicking::Location::caller()) & {
    if (ok_) unwrap_err_failed("called `Result::unwrap_err()` on an `Ok` value", loc);
    return error_;
  }
  constexpr const E& unwrap_err(panicking::Location loc = panicking::Location::caller()) const& {
    if (ok_) unwrap_err_failed("called `Result::unwrap_err()` on an `Ok` value", loc);
    return error_;
  }
  constexpr E unwrap_err(panicking::Location loc = panicking::Location::caller()) && {
    if (ok_) unwrap_err_failed("called `Result::unwrap_err()` on an `Ok` value", loc);
    return std::move(error_);
  }
  constexpr E& expect_err(Str message, panicking::Location loc = panicking::Location::caller()) & {
    if (ok_) unwrap_err_failed(message, loc);
    return error_;
  }
  constexpr const E& expect_err(Str message, panicking::Location loc = panicking::Location::caller()) const& {
    if (ok_) unwrap_err_failed(message, loc);
    return error_;
  }
  constexpr E expect_err(Str message, panicking::Location loc = panicking::Location::caller()) && {
    if (ok_) unwrap_err_failed(message, loc);
    return std::move(error_);
  }
  constexpr T& unwrap_or(T& fallback) const noexcept { return ok_ ? *value_ : fallback; }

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
  constexpr ErrValue<E> err(panicking::Location loc = panicking::Location::caller()) const& {
    if (ok_) [[unlikely]] panicking::panic("called `Result::err()` on an `Ok` value", loc);
    return {error_};
  }
  // The error as an Option, the reference dropped.
  constexpr Option<E> err_opt() && {
    if (ok_) return None;
    return Some(std::move(error_));
  }
  constexpr Option<E> err_opt() const& {
    if (ok_) return None;
    return Some(error_);
  }

 private:
  [[noreturn]] void unwrap_err_failed(Str message, const panicking::Location& loc) const {
    detail::unwrap_failed(message, value_, &detail::debug_thunk<std::remove_const_t<T>>, loc);
  }

  union {
    T* value_;
    E error_;
  };
  bool ok_;
};

template <class T, class E>
class Result<T&, E&> {
  using Location = panicking::Location;

 public:
  using value_type = T&;
  using error_type = E&;

  template <class U>
    requires std::is_convertible_v<U*, T*>
  constexpr Result(OkRefValue<U> ok) noexcept : value_(ok.ptr), ok_(true) {}
  template <class U>
    requires std::is_convertible_v<U*, E*>
  constexpr Result(ErrRefValue<U> err) noexcept : error_(err.ptr), ok_(false) {}
  // A view of a mutable Result converts to the view of a const one.
  template <class U, class F>
    requires(std::is_convertible_v<U*, T*> && std::is_convertible_v<F*, E*> &&
             !(std::is_same_v<U, T> && std::is_same_v<F, E>))
  constexpr Result(Result<U&, F&> other) noexcept
      : Result(other.is_ok() ? Result(OkRef(other.value())) : Result(ErrRef(other.error()))) {}

  constexpr bool is_ok() const noexcept { return ok_; }
  constexpr bool is_err() const noexcept { return !ok_; }
  template <class P>
  constexpr bool is_ok_and(P&& pred) const {
    return ok_ && static_cast<bool>(std::forward<P>(pred)(*value_));
  }
  template <class P>
  constexpr bool is_err_and(P&& pred) const {
    return !ok_ && static_cast<bool>(std::forward<P>(pred)(*error_));
  }

  // The referenced value; panics with the error's Debug form.
  constexpr T& unwrap(Location loc = Location::caller()) const {
    if (!ok_) fail(kUnwrapMessage, error_, loc);
    return *value_;
  }
  constexpr T& expect(Str message, Location loc = Location::caller()) const {
    if (!ok_) fail(message, error_, loc);
    return *value_;
  }
  // The referenced error; panics with the value's Debug form.
  constexpr E& unwrap_err(Location loc = Location::caller()) const {
    if (ok_) fail(kUnwrapErrMessage, value_, loc);
    return *error_;
  }
  constexpr E& expect_err(Str message, Location loc = Location::caller()) const {
    if (ok_) fail(message, value_, loc);
    return *error_;
  }
  constexpr T& unwrap_or(T& fallback) const noexcept { return ok_ ? *value_ : fallback; }
  // f(value), or `fallback` on an error.
  template <class U, class F>
  constexpr U map_or(U fallback, F&& f) const {
    return ok_ ? U(std::forward<F>(f)(*value_)) : std::move(fallback);
  }

  // Unchecked access; the caller has tested the side.
  constexpr T& value() const noexcept { return *value_; }
  constexpr E& error() const noexcept { return *error_; }
  constexpr T& operator*() const noexcept { return *value_; }
  constexpr T* operator->() const noexcept { return value_; }

  constexpr Option<T&> ok() const noexcept { return Option<T&>::from_ptr(ok_ ? value_ : nullptr); }
  constexpr Option<E&> err_opt() const noexcept { return Option<E&>::from_ptr(ok_ ? nullptr : error_); }
  // Both sides copied into an owning Result.
  constexpr Result<std::remove_const_t<T>, std::remove_const_t<E>> cloned() const {
    if (ok_) return OkValue<std::remove_const_t<T>>{*value_};
    return ErrValue<std::remove_const_t<E>>{*error_};
  }

  friend constexpr bool operator==(const Result& a, const Result& b) {
    if (a.ok_ != b.ok_) return false;
    return a.ok_ ? *a.value_ == *b.value_ : *a.error_ == *b.error_;
  }

 private:
  static constexpr Str kUnwrapMessage = "called `Result::unwrap()` on an `Err` value";
  static constexpr Str kUnwrapErrMessage = "called `Result::unwrap_err()` on an `Ok` value";

  template <class V>
  [[noreturn]] static void fail(Str message, V* other, const Location& loc) {
    detail::unwrap_failed(message, other, &detail::debug_thunk<std::remove_const_t<V>>, loc);
  }

  union {
    T* value_;
    E* error_;
  };
  bool ok_;
};

// Result<void, E&>: what as_ref() and as_mut() of a Result<void, E> give:
// success, or a reference to the error. Owns nothing and copies freely.
template <class E>
class Result<void, E&> {
  using Location = panicking::Location;

 public:
  using value_type = void;
  using error_type = E&;

  constexpr Result(OkValue<void>) noexcept {}
  template <class U>
    requires std::is_convertible_v<U*, E*>
  constexpr Result(ErrRefValue<U> err) noexcept : error_(err.ptr) {}
  // A view of a mutable Result converts to the view of a const one.
  template <class F>
    requires(std::is_convertible_v<F*, E*> && !std::is_same_v<F, E>)
  constexpr Result(Result<void, F&> other) noexcept
      : error_(other.is_ok() ? nullptr : core::addressof(other.error())) {}

  constexpr bool is_ok() const noexcept { return error_ == nullptr; }
  constexpr bool is_err() const noexcept { return error_ != nullptr; }
  template <class P>
  constexpr bool is_err_and(P&& pred) const {
    return error_ != nullptr && static_cast<bool>(std::forward<P>(pred)(*error_));
  }

  // Panics with the error's Debug form.
  constexpr void unwrap(Location loc = Location::caller()) const {
    if (error_ != nullptr) fail(kUnwrapMessage, loc);
  }
  constexpr void expect(Str message, Location loc = Location::caller()) const {
    if (error_ != nullptr) fail(message, loc);
  }
  // The referenced error; panics on Ok.
  constexpr E& unwrap_err(Location loc = Location::caller()) const {
    if (error_ == nullptr) fail_ok(kUnwrapErrMessage, loc);
    return *error_;
  }
  constexpr E& expect_err(Str message, Location loc = Location::caller()) const {
    if (error_ == nullptr) fail_ok(message, loc);
    return *error_;
  }

  // Unchecked access; the caller has tested the side.
  constexpr E& error() const noexcept { return *error_; }
  constexpr Option<E&> err_opt() const noexcept { return Option<E&>::from_ptr(error_); }
  // The error copied into an owning Result.
  constexpr Result<void, std::remove_const_t<E>> cloned() const {
    if (error_ == nullptr) return Ok();
    return ErrValue<std::remove_const_t<E>>{*error_};
  }

  friend constexpr bool operator==(const Result& a, const Result& b) {
    if (a.is_ok() || b.is_ok()) return a.is_ok() == b.is_ok();
    return *a.error_ == *b.error_;
  }

 private:
  static constexpr Str kUnwrapMessage = "called `Result::unwrap()` on an `Err` value";
  static constexpr Str kUnwrapErrMessage = "called `Result::unwrap_err()` on an `Ok` value";

  [[noreturn]] void fail(Str message, const Location& loc) const {
    detail::unwrap_failed(message, error_, &detail::debug_thunk<std::remove_const_t<E>>, loc);
  }
  [[noreturn]] static void fail_ok(Str message, const Location& loc) {
    detail::unwrap_failed(message, nullptr, &detail::debug_unit, loc);
  }

  E* error_ = nullptr;
};

template <class E>
constexpr Result<void, const E&> Result<void, E>::as_ref() const noexcept {
  if (error_.is_none()) return Ok();
  return ErrRef(*error_);
}
template <class E>
constexpr Result<void, E&> Result<void, E>::as_mut() noexcept {
  if (error_.is_none()) return Ok();
  return ErrRef(*error_);
}

template <class T, class E>
constexpr Result<const T&, const E&> Result<T, E>::as_ref(Location loc) const {
  if (state_ == kOk) return OkRef(value_);
  check_err(loc);
  return ErrRef(error_);
}
template <class T, class E>
constexpr Result<T&, E&> Result<T, E>::as_mut(Location loc) {
  if (state_ == kOk) return OkRef(value_);
  check_err(loc);
  return ErrRef(error_);
}

}  // namespace vorx::core

namespace vorx {
using core::ErrRef;
using core::OkRef;
}
