// Result<T, E>: a value or an error.
//
//   Result<int, Error> r = Ok(3);
//   if (r.is_err()) return std::move(r).err();  // the error, moved into any Result<_, Error>
//   int x = r.unwrap();                         // panics with the error's Debug form
//   int y = VORX_TRY(std::move(r));             // both steps in one: the value, or a
//                                               // return of the error
//
// Pass an error up with std::move(r).err() or VORX_TRY (at the end of this
// header): `r.err()` on a named Result copies the error, and so does not
// compile for one that only moves, such as io::Error.
//
// Either side may be a reference, kept as a pointer (see result_ref.hpp),
// and the value side may be void:
//
//   Result<T, E>          a value or an error
//   Result<void, E>       success without a value, or an error
//   Result<T&, E>         a reference or an error (OkRef(x) makes it)
//   Result<T&, E&>        what as_ref() / as_mut() give: a view of a Result
//   Result<void, E&>      the view of a Result<void, E>
//
// Every form has the one interface below; where a side is a reference its
// accessors give that reference, and where the value side is void its
// callables take no argument. Unwrapping the wrong side panics with the
// caller's location and the other side's Debug form.
#pragma once

#include <type_traits>
#include <utility>

#include "vorx/core/base/construct.hpp"
#include "vorx/core/base/export.hpp"
#include "vorx/core/base/traits.hpp"
#include "vorx/core/fmt/fwd.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/panicking/location.hpp"
#include "vorx/core/result/internal/failures.hpp"
#include "vorx/core/result/internal/side.hpp"
#include "vorx/core/result/internal/storage.hpp"
#include "vorx/core/result/result_ref.hpp"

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

template <class T, class E>
class Result : private internal::ResultStorage<T, E> {
  static_assert(!std::is_void_v<E>, "a Result's error side has a type; Option is the type for a value or nothing");
  static_assert(!std::is_rvalue_reference_v<T> && !std::is_rvalue_reference_v<E>,
                "a Result keeps values or lvalue references, not rvalue references");

  using Storage = internal::ResultStorage<T, E>;
  using OkSide = internal::ResultSide<T>;
  using ErrSide = internal::ResultSide<E>;
  using Location = panicking::Location;
  template <class F, class A>
  using Call = internal::ResultCallOf<F, A>;
  using OkPtr = std::add_pointer_t<typename OkSide::Ref>;
  using OkConstPtr = std::add_pointer_t<typename OkSide::ConstRef>;
  // What err() gives: an initialiser of any Result with this error side.
  using ErrInit = std::conditional_t<ErrSide::REF, ErrRefValue<std::remove_reference_t<E>>, ErrValue<E>>;

 public:
  using value_type = T;
  using error_type = E;

  // ---- Construction. Copies, moves and destruction come from the storage
  // (internal/storage.hpp).

  template <class U>
    requires(OkSide::VALUE && core::traits::is_constructible<T, U&&>)
  constexpr Result(OkValue<U>&& ok) : Storage(internal::RESULT_OK, std::move(ok.value)) {}
  constexpr Result(OkValue<void>) noexcept requires(OkSide::VOID) : Storage(internal::RESULT_OK) {}
  template <class U>
    requires(OkSide::REF && std::is_convertible_v<U*, std::remove_reference_t<T>*>)
  constexpr Result(OkRefValue<U> ok) noexcept
      : Storage(internal::RESULT_OK, static_cast<std::remove_reference_t<T>*>(ok.ptr)) {}
  template <class U>
    requires(ErrSide::VALUE && core::traits::is_constructible<E, U&&>)
  constexpr Result(ErrValue<U>&& err) : Storage(internal::RESULT_ERR, std::move(err.error)) {}
  template <class U>
    requires(ErrSide::REF && std::is_convertible_v<U*, std::remove_reference_t<E>*>)
  constexpr Result(ErrRefValue<U> err) noexcept
      : Storage(internal::RESULT_ERR, static_cast<std::remove_reference_t<E>*>(err.ptr)) {}
  // A view of a mutable Result converts to the view of a const one.
  template <class U, class F>
    requires(!OkSide::VALUE && ErrSide::REF && (OkSide::VOID ? std::is_void_v<U> : std::is_reference_v<U>) &&
             std::is_reference_v<F> && !(std::is_same_v<U, T> && std::is_same_v<F, E>) &&
             std::is_convertible_v<std::add_pointer_t<U>, std::add_pointer_t<T>> &&
             std::is_convertible_v<std::add_pointer_t<F>, std::add_pointer_t<E>>)
  constexpr Result(Result<U, F> other) noexcept : Result(from_view(other)) {}

  // ---- Which side.

  constexpr bool is_ok() const noexcept { return this->holds_ok(); }
  constexpr bool is_err() const noexcept { return this->holds_err(); }
  // Whether this is Ok and pred(value) holds (pred() for a void value).
  template <class P>
  constexpr bool is_ok_and(P&& pred) const {
    return this->holds_ok() && static_cast<bool>(invoke_ok(std::forward<P>(pred)));
  }
  template <class P>
  constexpr bool is_err_and(P&& pred) const {
    return this->holds_err() && static_cast<bool>(std::forward<P>(pred)(err_side()));
  }

  // ---- Checked access.

  // The value; panics with "{message}: {error:?}".
  constexpr typename OkSide::Ref expect(Str message, Location loc = Location::caller()) & {
    if (!this->holds_ok()) unwrap_failed(message, loc);
    return ok_side();
  }
  constexpr typename OkSide::ConstRef expect(Str message, Location loc = Location::caller()) const& {
    if (!this->holds_ok()) unwrap_failed(message, loc);
    return ok_side();
  }
  constexpr typename OkSide::Owned expect(Str message, Location loc = Location::caller()) && {
    if (!this->holds_ok()) unwrap_failed(message, loc);
    return ok_taken();
  }
  // The value; panics with the error's Debug form.
  constexpr typename OkSide::Ref unwrap(Location loc = Location::caller()) & { return expect(UNWRAP_MESSAGE, loc); }
  constexpr typename OkSide::ConstRef unwrap(Location loc = Location::caller()) const& {
    return expect(UNWRAP_MESSAGE, loc);
  }
  constexpr typename OkSide::Owned unwrap(Location loc = Location::caller()) && {
    return std::move(*this).expect(UNWRAP_MESSAGE, loc);
  }
  // The error; panics with "{message}: {value:?}" ("()" for a void value).
  constexpr typename ErrSide::Ref expect_err(Str message, Location loc = Location::caller()) & {
    if (!this->holds_err()) unwrap_err_failed(message, loc);
    return err_side();
  }
  constexpr typename ErrSide::ConstRef expect_err(Str message, Location loc = Location::caller()) const& {
    if (!this->holds_err()) unwrap_err_failed(message, loc);
    return err_side();
  }
  constexpr typename ErrSide::Owned expect_err(Str message, Location loc = Location::caller()) && {
    if (!this->holds_err()) unwrap_err_failed(message, loc);
    return err_taken();
  }
  // The error; panics with the value's Debug form.
  constexpr typename ErrSide::Ref unwrap_err(Location loc = Location::caller()) & {
    return expect_err(UNWRAP_ERR_MESSAGE, loc);
  }
  constexpr typename ErrSide::ConstRef unwrap_err(Location loc = Location::caller()) const& {
    return expect_err(UNWRAP_ERR_MESSAGE, loc);
  }
  constexpr typename ErrSide::Owned unwrap_err(Location loc = Location::caller()) && {
    return std::move(*this).expect_err(UNWRAP_ERR_MESSAGE, loc);
  }

  // ---- The value or a fallback.

  // The value, or `fallback` on an error (a reference form takes and gives
  // a reference).
  constexpr typename OkSide::Owned unwrap_or(typename OkSide::Param fallback) && noexcept(OkSide::REF)
    requires(!OkSide::VOID)
  {
    if (this->holds_ok()) return ok_taken();
    return static_cast<typename OkSide::Param&&>(fallback);
  }
  constexpr typename OkSide::Owned unwrap_or(typename OkSide::Param fallback) const& noexcept(OkSide::REF)
    requires(!OkSide::VOID)
  {
    if (this->holds_ok()) return ok_side();
    return static_cast<typename OkSide::Param&&>(fallback);
  }
  // The value, or f(error). For a void value, runs f(error) on an error; for
  // a reference, f returns the reference to give.
  template <class F>
  constexpr typename OkSide::Owned unwrap_or_else(F&& f) && {
    check_fallback<Call<F, typename ErrSide::Moved>>();
    if (this->holds_ok()) return ok_taken();
    check_err(Location::caller());
    if constexpr (OkSide::VOID) std::forward<F>(f)(err_taken());
    else return std::forward<F>(f)(err_taken());
  }
  template <class F>
  constexpr typename OkSide::Owned unwrap_or_else(F&& f) const& {
    check_fallback<Call<F, typename ErrSide::ConstRef>>();
    if (this->holds_ok()) return ok_side();
    check_err(Location::caller());
    if constexpr (OkSide::VOID) std::forward<F>(f)(err_side());
    else return std::forward<F>(f)(err_side());
  }
  // The value, or T() on an error.
  constexpr T unwrap_or_default() && requires(OkSide::VALUE) {
    if (this->holds_ok()) return ok_taken();
    return T();
  }
  constexpr T unwrap_or_default() const& requires(OkSide::VALUE) {
    if (this->holds_ok()) return ok_side();
    return T();
  }

  // ---- Unchecked access; the caller has tested the side.

  constexpr typename OkSide::Ref value() noexcept requires(!OkSide::VOID) { return ok_side(); }
  constexpr typename OkSide::ConstRef value() const noexcept requires(!OkSide::VOID) { return ok_side(); }
  constexpr typename ErrSide::Ref error() noexcept { return err_side(); }
  constexpr typename ErrSide::ConstRef error() const noexcept { return err_side(); }
  constexpr OkPtr operator->() noexcept requires(!OkSide::VOID) { return core::addressof(ok_side()); }
  constexpr OkConstPtr operator->() const noexcept requires(!OkSide::VOID) {
    return core::addressof(ok_side());
  }
  constexpr typename OkSide::Ref operator*() noexcept requires(!OkSide::VOID) { return ok_side(); }
  constexpr typename OkSide::ConstRef operator*() const noexcept requires(!OkSide::VOID) { return ok_side(); }

  // ---- Either side as an Option, or to propagate.

  // The value as an Option, the error dropped.
  constexpr Option<typename OkSide::Optional> ok() && noexcept(OkSide::REF) requires(!OkSide::VOID) {
    if (!this->holds_ok()) return None;
    if constexpr (OkSide::REF) return Option<T>::from_ptr(core::addressof(ok_side()));
    else return Some(ok_taken());
  }
  constexpr Option<typename OkSide::Optional> ok() const& noexcept(OkSide::REF) requires(!OkSide::VOID) {
    if (!this->holds_ok()) return None;
    if constexpr (OkSide::REF) return Option<T>::from_ptr(core::addressof(ok_side()));
    else return Some(ok_side());
  }
  // The error, to propagate: `return std::move(r).err();` converts to a
  // Result of any value type with this error. `r.err()` copies it instead,
  // for an error that can be copied (io::Error cannot). Panics on an Ok
  // value; err_opt() is the form that asks.
  constexpr ErrInit err(Location loc = Location::caller()) && {
    check_err(loc);
    return std::move(*this).err_init();
  }
  constexpr ErrInit err(Location loc = Location::caller()) const& {
    check_err(loc);
    return err_init();
  }
  // The error as an Option, the value dropped.
  constexpr Option<typename ErrSide::Optional> err_opt() && noexcept(ErrSide::REF) {
    if (!this->holds_err()) return None;
    if constexpr (ErrSide::REF) return Option<E>::from_ptr(core::addressof(err_side()));
    else return Some(err_taken());
  }
  constexpr Option<typename ErrSide::Optional> err_opt() const& noexcept(ErrSide::REF) {
    if (!this->holds_err()) return None;
    if constexpr (ErrSide::REF) return Option<E>::from_ptr(core::addressof(err_side()));
    else return Some(err_side());
  }

  // ---- Views.

  // A view of either side (Result<const T&, const E&>, or Result<void,
  // const E&>), to inspect or map a Result without moving out of it;
  // as_mut() views it mutably. A view has this whole interface.
  constexpr Result<typename OkSide::ConstView, typename ErrSide::ConstView> as_ref(
      Location loc = Location::caller()) const noexcept(!Storage::CAN_BE_EMPTIED) {
    if (this->holds_ok()) {
      if constexpr (OkSide::VOID) return Ok();
      else return OkRef(ok_side());
    }
    if constexpr (Storage::CAN_BE_EMPTIED) check_err(loc);
    (void)loc;
    return ErrRef(err_side());
  }
  constexpr Result<typename OkSide::MutView, typename ErrSide::MutView> as_mut(
      Location loc = Location::caller()) noexcept(!Storage::CAN_BE_EMPTIED) {
    if (this->holds_ok()) {
      if constexpr (OkSide::VOID) return Ok();
      else return OkRef(ok_side());
    }
    if constexpr (Storage::CAN_BE_EMPTIED) check_err(loc);
    (void)loc;
    return ErrRef(err_side());
  }
  // A form with a reference side, both sides copied into an owning Result.
  constexpr Result<typename OkSide::Cloned, typename ErrSide::Cloned> cloned() const
    requires(OkSide::REF || ErrSide::REF)
  {
    if (this->holds_ok()) {
      if constexpr (OkSide::VOID) return Ok();
      else return OkValue<typename OkSide::Cloned>{ok_side()};
    }
    check_err(Location::caller());
    return ErrValue<typename ErrSide::Cloned>{err_side()};
  }

  // ---- Mapping. Each rvalue form hands its sides on; each lvalue form
  // copies them (a reference side is passed as the reference).

  // Ok(f(value)), or the error. f returning a reference makes a reference
  // form; f returning nothing, a Result<void, E>.
  template <class F>
  constexpr auto map(F&& f) && -> Result<internal::ResultMapped<Call<F, typename OkSide::Moved>>, E> {
    using U = internal::ResultMapped<Call<F, typename OkSide::Moved>>;
    if (!this->holds_ok()) return std::move(*this).err();
    return make_ok<U>([&]() -> U { return std::move(*this).invoke_ok_taken(std::forward<F>(f)); });
  }
  template <class F>
  constexpr auto map(F&& f) const& -> Result<internal::ResultMapped<Call<F, typename OkSide::ConstRef>>, E> {
    using U = internal::ResultMapped<Call<F, typename OkSide::ConstRef>>;
    if (!this->holds_ok()) return err();
    return make_ok<U>([&]() -> U { return invoke_ok(std::forward<F>(f)); });
  }
  // The value, or Err(f(error)).
  template <class F>
  constexpr auto map_err(F&& f) && -> Result<T, internal::ResultMapped<Call<F, typename ErrSide::Moved>>> {
    using U = internal::ResultMapped<Call<F, typename ErrSide::Moved>>;
    if (this->holds_ok()) return std::move(*this).ok_init();
    check_err(Location::caller());
    return make_err<U>([&]() -> U { return std::forward<F>(f)(err_taken()); });
  }
  template <class F>
  constexpr auto map_err(F&& f) const& -> Result<T, internal::ResultMapped<Call<F, typename ErrSide::ConstRef>>> {
    using U = internal::ResultMapped<Call<F, typename ErrSide::ConstRef>>;
    if (this->holds_ok()) return ok_init();
    check_err(Location::caller());
    return make_err<U>([&]() -> U { return std::forward<F>(f)(err_side()); });
  }
  // f(value), or `fallback` on an error.
  template <class U, class F>
  constexpr U map_or(U fallback, F&& f) && {
    if (this->holds_ok()) return U(std::move(*this).invoke_ok_taken(std::forward<F>(f)));
    return fallback;
  }
  template <class U, class F>
  constexpr U map_or(U fallback, F&& f) const& {
    if (this->holds_ok()) return U(invoke_ok(std::forward<F>(f)));
    return fallback;
  }
  // f(value), or fallback(error).
  template <class D, class F>
  constexpr auto map_or_else(D&& fallback, F&& f) && -> Call<F, typename OkSide::Moved> {
    if (this->holds_ok()) return std::move(*this).invoke_ok_taken(std::forward<F>(f));
    check_err(Location::caller());
    return std::forward<D>(fallback)(err_taken());
  }
  template <class D, class F>
  constexpr auto map_or_else(D&& fallback, F&& f) const& -> Call<F, typename OkSide::ConstRef> {
    if (this->holds_ok()) return invoke_ok(std::forward<F>(f));
    check_err(Location::caller());
    return std::forward<D>(fallback)(err_side());
  }
  // f(value), itself a Result with this error type, or the error.
  template <class F>
  constexpr auto and_then(F&& f) && -> Call<F, typename OkSide::Moved> {
    if (!this->holds_ok()) return std::move(*this).err();
    return std::move(*this).invoke_ok_taken(std::forward<F>(f));
  }
  template <class F>
  constexpr auto and_then(F&& f) const& -> Call<F, typename OkSide::ConstRef> {
    if (!this->holds_ok()) return err();
    return invoke_ok(std::forward<F>(f));
  }
  // The value, or f(error), itself a Result with this value type.
  template <class F>
  constexpr auto or_else(F&& f) && -> Call<F, typename ErrSide::Moved> {
    if (this->holds_ok()) return std::move(*this).ok_init();
    check_err(Location::caller());
    return std::forward<F>(f)(err_taken());
  }
  template <class F>
  constexpr auto or_else(F&& f) const& -> Call<F, typename ErrSide::ConstRef> {
    if (this->holds_ok()) return ok_init();
    check_err(Location::caller());
    return std::forward<F>(f)(err_side());
  }
  // Runs f(value) (f(error)) on that side, and gives this Result on.
  template <class F>
  constexpr Result inspect(F&& f) && {
    if (this->holds_ok()) std::as_const(*this).invoke_ok(std::forward<F>(f));
    return std::move(*this);
  }
  template <class F>
  constexpr const Result& inspect(F&& f) const& {
    if (this->holds_ok()) invoke_ok(std::forward<F>(f));
    return *this;
  }
  template <class F>
  constexpr Result inspect_err(F&& f) && {
    if (this->holds_err()) std::forward<F>(f)(std::as_const(*this).err_side());
    return std::move(*this);
  }
  template <class F>
  constexpr const Result& inspect_err(F&& f) const& {
    if (this->holds_err()) std::forward<F>(f)(err_side());
    return *this;
  }

  // Equal sides with equal contents; a reference form compares what it
  // refers to.
  friend constexpr bool operator==(const Result& a, const Result& b) {
    if (a.holds_ok() != b.holds_ok() || a.holds_err() != b.holds_err()) return false;
    if (a.holds_ok()) {
      if constexpr (OkSide::VOID) return true;
      else return a.ok_side() == b.ok_side();
    }
    return !a.holds_err() || a.err_side() == b.err_side();
  }

 private:
  static constexpr Str UNWRAP_MESSAGE = "called `Result::unwrap()` on an `Err` value";
  static constexpr Str UNWRAP_ERR_MESSAGE = "called `Result::unwrap_err()` on an `Ok` value";

  // The sides as the accessors give them out.
  constexpr decltype(auto) ok_side() noexcept {
    if constexpr (!OkSide::VOID) return OkSide::get(this->ok_stored());
  }
  constexpr decltype(auto) ok_side() const noexcept {
    if constexpr (!OkSide::VOID) return OkSide::get(this->ok_stored());
  }
  constexpr decltype(auto) ok_taken() noexcept {
    if constexpr (!OkSide::VOID) return OkSide::take(this->ok_stored());
  }
  constexpr decltype(auto) err_side() noexcept { return ErrSide::get(this->err_stored()); }
  constexpr decltype(auto) err_side() const noexcept { return ErrSide::get(this->err_stored()); }
  constexpr decltype(auto) err_taken() noexcept { return ErrSide::take(this->err_stored()); }

  // f(value), or f() for a void value.
  template <class F>
  constexpr decltype(auto) invoke_ok(F&& f) const {
    if constexpr (OkSide::VOID) return std::forward<F>(f)();
    else return std::forward<F>(f)(ok_side());
  }
  template <class F>
  constexpr decltype(auto) invoke_ok_taken(F&& f) && {
    if constexpr (OkSide::VOID) return std::forward<F>(f)();
    else return std::forward<F>(f)(ok_taken());
  }

  // The ok side as the initialiser of another Result with it.
  constexpr auto ok_init() && {
    if constexpr (OkSide::VOID) return OkValue<void>{};
    else if constexpr (OkSide::REF) return OkRef(ok_side());
    else return OkValue<T>{ok_taken()};
  }
  constexpr auto ok_init() const& {
    if constexpr (OkSide::VOID) return OkValue<void>{};
    else if constexpr (OkSide::REF) return OkRef(ok_side());
    else return OkValue<T>{ok_side()};
  }
  constexpr ErrInit err_init() && {
    if constexpr (ErrSide::REF) return ErrRef(err_side());
    else return ErrValue<E>{err_taken()};
  }
  constexpr ErrInit err_init() const& {
    if constexpr (ErrSide::REF) return ErrRef(err_side());
    else return ErrValue<E>{err_side()};
  }
  // make() as the initialiser of a side of type U.
  template <class U, class G>
  static constexpr auto make_ok(G&& make) {
    if constexpr (std::is_void_v<U>) {
      std::forward<G>(make)();
      return OkValue<void>{};
    } else if constexpr (std::is_lvalue_reference_v<U>) {
      return OkRef(std::forward<G>(make)());
    } else {
      return OkValue<U>{std::forward<G>(make)()};
    }
  }
  template <class U, class G>
  static constexpr auto make_err(G&& make) {
    if constexpr (std::is_lvalue_reference_v<U>) return ErrRef(std::forward<G>(make)());
    else return ErrValue<U>{std::forward<G>(make)()};
  }

  template <class U, class F>
  static constexpr Result from_view(const Result<U, F>& other) noexcept {
    if (other.is_ok()) {
      if constexpr (OkSide::VOID) return Ok();
      else return OkRef(other.value());
    }
    return ErrRef(other.error());
  }

  // A reference form's unwrap_or_else gives back what f returns: a place,
  // not a temporary that would be gone by then.
  template <class U>
  static constexpr void check_fallback() noexcept {
    static_assert(!OkSide::REF || std::is_lvalue_reference_v<U>,
                  "unwrap_or_else of a reference form returns a reference: the callable must return an "
                  "lvalue (a place that outlives the call), not a temporary");
  }

  constexpr void check_err(const Location& loc) const {
    if constexpr (Storage::CAN_BE_EMPTIED) {
      if (!this->holds_ok() && !this->holds_err()) [[unlikely]] internal::result_emptied(loc);
    }
    if (!this->holds_err()) [[unlikely]] panicking::panic("called `Result::err()` on an `Ok` value", loc);
  }
  [[noreturn]] void unwrap_failed(Str message, const Location& loc) const {
    if constexpr (Storage::CAN_BE_EMPTIED) {
      if (!this->holds_err()) internal::result_emptied(loc);
    }
    internal::unwrap_failed(message, ErrSide::address(this->err_stored()), ErrSide::debug(), loc);
  }
  [[noreturn]] void unwrap_err_failed(Str message, const Location& loc) const {
    if constexpr (Storage::CAN_BE_EMPTIED) {
      if (!this->holds_ok()) internal::result_emptied(loc);
    }
    if constexpr (OkSide::VOID) internal::unwrap_failed(message, nullptr, OkSide::debug(), loc);
    else internal::unwrap_failed(message, OkSide::address(this->ok_stored()), OkSide::debug(), loc);
  }
};

namespace internal {
template <class T>
inline constexpr bool HAS_DEBUG = requires { &fmt::Debug<T>::fmt; };

template <class T>
fmt::Result debug_thunk(const void* value, fmt::Formatter& f) {
  static_assert(HAS_DEBUG<T>,
                "unwrapping a Result reports the other side's Debug form, and this type has none: "
                "specialise vorx::core::fmt::Debug<T>, give the type a member `Result fmt_debug(Formatter&) "
                "const`, or for the standard library's types include \"vorx/core/fmt/impls/std.hpp\"");
  if constexpr (HAS_DEBUG<T>) {
    return fmt::Debug<T>::fmt(*static_cast<const T*>(value), f);
  } else {  // only the assertion's message, not a second error
    (void)value;
    (void)f;
    return Ok();
  }
}
}  // namespace internal

}  // namespace vorx::core

namespace vorx {
using core::Err;
using core::Ok;
using core::Result;
}  // namespace vorx

// VORX_TRY(expr): evaluates a Result; returns its error (moved) from the
// enclosing function, otherwise yields the value. A GNU statement
// expression, which g++ and clang++ accept in standard mode too.
#define VORX_TRY(...)                                        \
  __extension__({                                            \
    auto vorx_try_result_ = (__VA_ARGS__);                   \
    if (vorx_try_result_.is_err())                           \
      return ::std::move(vorx_try_result_).err();            \
    ::vorx::core::internal::take_ok(::std::move(vorx_try_result_)); \
  })

namespace vorx::core::internal {
template <class T, class E>
constexpr T take_ok(Result<T, E>&& r) {
  return std::move(r.value());
}
template <class E>
constexpr void take_ok(Result<void, E>&&) {}
}  // namespace vorx::core::internal

// The trait definitions need Result complete.
#include "vorx/core/fmt/traits.hpp"
