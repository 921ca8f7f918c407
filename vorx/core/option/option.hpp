// Option<T>: a value that may be absent.
//
//   Option<int> a = Some(3);
//   Option<int> b = None;
//   int x = a.unwrap();                        // panics on None
//   int y = b.unwrap_or(7);
//   auto half = a.filter([](int v) { return v % 2 == 0; }).map([](int v) { return v / 2; });
//   Option<int> c = flag ? Some(1) : None;     // Some(x) is an Option itself
//
// Option<T&> holds a reference (stored as a pointer). Unwrapping an absent
// value panics with the caller's location.
//
// Panic safety: when a copy or move of the value panics part-way through an
// assignment, emplace or replace, the Option is left None (never holding a
// half-built value); its destructor is noexcept exactly when T's is.
#pragma once

#include <compare>
#include <type_traits>
#include <utility>

#include "vorx/core/base/construct.hpp"
#include "vorx/core/base/export.hpp"
#include "vorx/core/base/traits.hpp"
#include "vorx/core/option/internal/storage.hpp"
#include "vorx/core/panicking/fwd.hpp"
#include "vorx/core/panicking/location.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::core {

using panicking::Location;

struct NoneType {
  explicit constexpr NoneType(int) noexcept {}
};
inline constexpr NoneType None{0};

template <class T>
class Option;

// Some(x) is an Option<decay of x>, which converts to any Option<U> that can
// hold x; Some(std::ref(x)) converts to an Option<X&>.
template <class T>
constexpr Option<std::decay_t<T>> Some(T&& value);

namespace internal {
template <class T>
struct IsOption : std::false_type {};
template <class T>
struct IsOption<Option<T>> : std::true_type {};
}  // namespace internal

template <class T>
class Option : private internal::Storage<T>,
               private internal::Gate<core::traits::is_copy_constructible<T>, core::traits::is_move_constructible<T>> {
  using Storage = internal::Storage<T>;
  using Storage::some_;
  using Storage::value_;

 public:
  using value_type = T;

  constexpr Option() noexcept = default;
  constexpr Option(NoneType) noexcept {}
  // A value built from `args` in place.
  template <class... A>
    requires core::traits::is_constructible<T, A&&...>
  constexpr explicit Option(std::in_place_t, A&&... args) : Storage(std::in_place, std::forward<A>(args)...) {}
  // From an Option of another value type that converts to T (Some(3) into an
  // Option<long>, say).
  template <class U>
    requires(!std::is_same_v<U, T> && !std::is_reference_v<U> && std::is_convertible_v<U&&, T>)
  constexpr Option(Option<U>&& other) {
    if (other.is_some()) emplace(std::move(*other));
  }
  template <class U>
    requires(!std::is_same_v<U, T> && !std::is_reference_v<U> && std::is_convertible_v<const U&, T>)
  constexpr Option(const Option<U>& other) {
    if (other.is_some()) emplace(*other);
  }
  // Copies, moves and destruction come from the storage (see
  // internal/storage.hpp): trivial for a trivially copyable T.

  constexpr Option& operator=(NoneType) noexcept(core::traits::is_nothrow_destructible<T>) {
    Storage::reset();
    return *this;
  }

  constexpr bool is_some() const noexcept { return some_; }
  constexpr bool is_none() const noexcept { return !some_; }
  constexpr explicit operator bool() const noexcept { return some_; }
  // Whether a value is present and `pred(value)` holds.
  template <class P>
  constexpr bool is_some_and(P&& pred) const {
    return some_ && static_cast<bool>(std::forward<P>(pred)(value_));
  }

  // The value; panics when absent.
  constexpr T& unwrap(Location loc = Location::caller()) & {
    if (!some_) unwrap_failed(loc);
    return value_;
  }
  constexpr const T& unwrap(Location loc = Location::caller()) const& {
    if (!some_) unwrap_failed(loc);
    return value_;
  }
  constexpr T unwrap(Location loc = Location::caller()) && {
    if (!some_) unwrap_failed(loc);
    return std::move(value_);
  }
  // The value; panics with `message` when absent.
  constexpr T& expect(Str message, Location loc = Location::caller()) & {
    if (!some_) panicking::panic(message, loc);
    return value_;
  }
  constexpr const T& expect(Str message, Location loc = Location::caller()) const& {
    if (!some_) panicking::panic(message, loc);
    return value_;
  }
  constexpr T expect(Str message, Location loc = Location::caller()) && {
    if (!some_) panicking::panic(message, loc);
    return std::move(value_);
  }

  // The value, or `fallback` / `f()` / T{} when absent.
  constexpr T unwrap_or(T fallback) && { return some_ ? std::move(value_) : std::move(fallback); }
  constexpr T unwrap_or(T fallback) const& { return some_ ? value_ : std::move(fallback); }
  template <class F>
  constexpr T unwrap_or_else(F&& f) && {
    if (some_) return std::move(value_);
    return std::forward<F>(f)();
  }
  template <class F>
  constexpr T unwrap_or_else(F&& f) const& {
    if (some_) return value_;
    return std::forward<F>(f)();
  }
  constexpr T unwrap_or_default() && {
    if (some_) return std::move(value_);
    return T();
  }
  constexpr T unwrap_or_default() const& {
    if (some_) return value_;
    return T();
  }

  // The value without a check; the caller knows it is present.
  constexpr T& unwrap_unchecked() noexcept { return value_; }
  constexpr const T& unwrap_unchecked() const noexcept { return value_; }
  constexpr T* operator->() noexcept { return core::addressof(value_); }
  constexpr const T* operator->() const noexcept { return core::addressof(value_); }
  constexpr T& operator*() noexcept { return value_; }
  constexpr const T& operator*() const noexcept { return value_; }

  // Moves the value out, leaving None.
  constexpr Option take() {
    Option out(std::move(*this));
    Storage::reset();
    return out;
  }
  // Stores `value`, returning what was there before.
  constexpr Option replace(T value) {
    Option out(std::move(*this));
    emplace(std::move(value));
    return out;
  }
  // Builds a value from `args` in place of the current one (None while the
  // new one is being built).
  template <class... A>
  constexpr T& emplace(A&&... args) {
    Storage::reset();
    Storage::construct(std::forward<A>(args)...);
    return value_;
  }

  template <class F>
  constexpr auto map(F&& f) && -> Option<std::invoke_result_t<F, T&&>> {
    if (!some_) return None;
    return Some(std::forward<F>(f)(std::move(value_)));
  }
  template <class F>
  constexpr auto map(F&& f) const& -> Option<std::invoke_result_t<F, const T&>> {
    if (!some_) return None;
    return Some(std::forward<F>(f)(value_));
  }
  // f(value), itself an Option, or None.
  template <class F>
  constexpr auto and_then(F&& f) && -> std::invoke_result_t<F, T&&> {
    static_assert(internal::IsOption<std::invoke_result_t<F, T&&>>::value, "and_then's callable returns an Option");
    if (!some_) return None;
    return std::forward<F>(f)(std::move(value_));
  }
  template <class F>
  constexpr auto and_then(F&& f) const& -> std::invoke_result_t<F, const T&> {
    static_assert(internal::IsOption<std::invoke_result_t<F, const T&>>::value, "and_then's callable returns an Option");
    if (!some_) return None;
    return std::forward<F>(f)(value_);
  }
  // This Option when it holds a value, otherwise f() (an Option<T>).
  template <class F>
  constexpr Option or_else(F&& f) && {
    if (some_) return std::move(*this);
    return std::forward<F>(f)();
  }
  template <class F>
  constexpr Option or_else(F&& f) const& {
    if (some_) return *this;
    return std::forward<F>(f)();
  }
  // The value when `pred(value)` holds, otherwise None.
  template <class P>
  constexpr Option filter(P&& pred) && {
    if (some_ && std::forward<P>(pred)(std::as_const(value_))) return std::move(*this);
    return None;
  }
  template <class P>
  constexpr Option filter(P&& pred) const& {
    if (some_ && std::forward<P>(pred)(value_)) return *this;
    return None;
  }

  constexpr Option<const T&> as_ref() const noexcept;
  constexpr Option<T&> as_mut() noexcept;

  friend constexpr bool operator==(const Option& a, const Option& b) {
    if (a.some_ != b.some_) return false;
    return !a.some_ || a.value_ == b.value_;
  }
  friend constexpr bool operator==(const Option& a, NoneType) noexcept { return !a.some_; }
  // None orders before every value.
  friend constexpr auto operator<=>(const Option& a, const Option& b)
    requires std::three_way_comparable<T>
  {
    using Order = std::compare_three_way_result_t<T>;
    if (a.some_ && b.some_) return Order(a.value_ <=> b.value_);
    return Order(a.some_ <=> b.some_);
  }

 private:
  [[noreturn]] static void unwrap_failed(const Location& loc) {
    panicking::panic("called `Option::unwrap()` on a `None` value", loc);
  }
};

template <class T>
constexpr Option<std::decay_t<T>> Some(T&& value) {
  return Option<std::decay_t<T>>(std::in_place, std::forward<T>(value));
}

// An optional reference, stored as a pointer.
template <class T>
class Option<T&> {
 public:
  using value_type = T&;

  constexpr Option() noexcept : ptr_(nullptr) {}
  constexpr Option(NoneType) noexcept : ptr_(nullptr) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  constexpr Option(const Option<std::reference_wrapper<U>>& some) noexcept
      : ptr_(some.is_some() ? core::addressof(some->get()) : nullptr) {}
  template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
  constexpr Option(Option<U&> other) noexcept : ptr_(other.as_ptr()) {}
  static constexpr Option from_ptr(T* ptr) noexcept {
    Option o;
    o.ptr_ = ptr;
    return o;
  }

  constexpr bool is_some() const noexcept { return ptr_ != nullptr; }
  constexpr bool is_none() const noexcept { return ptr_ == nullptr; }
  constexpr explicit operator bool() const noexcept { return ptr_ != nullptr; }
  template <class P>
  constexpr bool is_some_and(P&& pred) const {
    return ptr_ && static_cast<bool>(std::forward<P>(pred)(*ptr_));
  }
  constexpr T& unwrap(Location loc = Location::caller()) const {
    if (!ptr_) panicking::panic("called `Option::unwrap()` on a `None` value", loc);
    return *ptr_;
  }
  constexpr T& expect(Str message, Location loc = Location::caller()) const {
    if (!ptr_) panicking::panic(message, loc);
    return *ptr_;
  }
  constexpr T& unwrap_or(T& fallback) const noexcept { return ptr_ ? *ptr_ : fallback; }
  constexpr T& operator*() const noexcept { return *ptr_; }
  constexpr T* operator->() const noexcept { return ptr_; }
  constexpr T* as_ptr() const noexcept { return ptr_; }
  // The referenced value copied into an owning Option.
  constexpr Option<std::remove_const_t<T>> cloned() const {
    if (!ptr_) return None;
    return Some(*ptr_);
  }
  template <class F>
  constexpr T& unwrap_or_else(F&& f) const {
    if (ptr_) return *ptr_;
    return std::forward<F>(f)();
  }
  template <class F>
  constexpr auto map(F&& f) const -> Option<std::invoke_result_t<F, T&>> {
    if (!ptr_) return None;
    return Some(std::forward<F>(f)(*ptr_));
  }
  // f(value), itself an Option, or None.
  template <class F>
  constexpr auto and_then(F&& f) const -> std::invoke_result_t<F, T&> {
    static_assert(internal::IsOption<std::invoke_result_t<F, T&>>::value, "and_then's callable returns an Option");
    if (!ptr_) return None;
    return std::forward<F>(f)(*ptr_);
  }
  // This reference, or f() (an Option<T&>) when there is none.
  template <class F>
  constexpr Option or_else(F&& f) const {
    if (ptr_) return *this;
    return std::forward<F>(f)();
  }
  // The reference when `pred(value)` holds, otherwise None.
  template <class P>
  constexpr Option filter(P&& pred) const {
    if (ptr_ && std::forward<P>(pred)(std::as_const(*ptr_))) return *this;
    return None;
  }
  constexpr Option take() noexcept {
    Option out = *this;
    ptr_ = nullptr;
    return out;
  }

  friend constexpr bool operator==(const Option& a, NoneType) noexcept { return !a.ptr_; }
  friend constexpr bool operator==(const Option& a, const Option& b) {
    if (!a.ptr_ || !b.ptr_) return a.ptr_ == b.ptr_;
    return *a.ptr_ == *b.ptr_;
  }

 private:
  T* ptr_;
};

// Some(std::ref(x)) makes an Option<T&>; SomeRef(x) says the same shorter.
template <class T>
constexpr Option<T&> SomeRef(T& value) noexcept {
  return Option<T&>::from_ptr(core::addressof(value));
}

template <class T>
constexpr Option<const T&> Option<T>::as_ref() const noexcept {
  return some_ ? Option<const T&>::from_ptr(core::addressof(value_)) : Option<const T&>();
}
template <class T>
constexpr Option<T&> Option<T>::as_mut() noexcept {
  return some_ ? Option<T&>::from_ptr(core::addressof(value_)) : Option<T&>();
}

}  // namespace vorx::core

namespace vorx {
using core::None;
using core::Option;
using core::Some;
using core::SomeRef;
}  // namespace vorx
