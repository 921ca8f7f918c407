// Option<T>: a value that may be absent.
//
//   Option<int> a = Some(3);
//   Option<int> b = None;
//   int x = a.unwrap();          // panics on None
//   int y = b.unwrap_or(7);
//
// Option<T&> holds a reference (stored as a pointer). Unwrapping an absent
// value panics with the caller's location.
#pragma once

#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "vorx/core/base/export.hpp"
#include "vorx/core/panicking/location.hpp"
#include "vorx/core/str/str.hpp"

namespace vorx::core {

namespace panicking {
[[noreturn]] VORX_API VORX_COLD void panic(Str message, const Location& location);
}  // namespace panicking
using panicking::Location;

struct NoneType {
  explicit constexpr NoneType(int) noexcept {}
};
inline constexpr NoneType None{0};

template <class T>
class Option;

template <class T>
struct SomeValue {
  T value;
};

// Some(x) converts to any Option<U> that can hold x.
template <class T>
constexpr SomeValue<std::decay_t<T>> Some(T&& value) {
  return {std::forward<T>(value)};
}

template <class T>
class Option {
  static constexpr bool kTrivial = std::is_trivially_copyable_v<T>;

 public:
  using value_type = T;

  constexpr Option() noexcept : some_(false) {}
  constexpr Option(NoneType) noexcept : some_(false) {}
  template <class U>
    requires std::is_constructible_v<T, U&&>
  constexpr Option(SomeValue<U>&& some) : some_(true) {
    std::construct_at(&value_, std::move(some.value));
  }
  template <class U>
    requires std::is_constructible_v<T, const U&>
  constexpr Option(const SomeValue<U>& some) : some_(true) {
    std::construct_at(&value_, some.value);
  }

  // An Option of a trivially copyable T is itself trivially copyable, so that
  // small results (fmt::Result, io::Result<void>) travel in registers.
  constexpr Option(const Option&) requires kTrivial = default;
  constexpr Option(Option&&) requires kTrivial = default;
  constexpr Option& operator=(const Option&) requires kTrivial = default;
  constexpr Option& operator=(Option&&) requires kTrivial = default;
  constexpr ~Option() requires kTrivial = default;

  constexpr Option(const Option& other) requires(std::is_copy_constructible_v<T> && !kTrivial)
      : some_(other.some_) {
    if (some_) std::construct_at(&value_, other.value_);
  }
  constexpr Option(Option&& other) noexcept(std::is_nothrow_move_constructible_v<T>)
    requires(!kTrivial)
      : some_(other.some_) {
    if (some_) std::construct_at(&value_, std::move(other.value_));
  }
  constexpr Option& operator=(const Option& other)
    requires(std::is_copy_constructible_v<T> && !kTrivial)
  {
    if (this != &other) {
      reset();
      if (other.some_) emplace(other.value_);
    }
    return *this;
  }
  constexpr Option& operator=(Option&& other) noexcept(std::is_nothrow_move_constructible_v<T>)
    requires(!kTrivial)
  {
    if (this != &other) {
      reset();
      if (other.some_) emplace(std::move(other.value_));
    }
    return *this;
  }
  constexpr Option& operator=(NoneType) {
    reset();
    return *this;
  }
  constexpr ~Option() noexcept(std::is_nothrow_destructible_v<T>) requires(!kTrivial) { reset(); }

  constexpr bool is_some() const noexcept { return some_; }
  constexpr bool is_none() const noexcept { return !some_; }
  constexpr explicit operator bool() const noexcept { return some_; }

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
  constexpr T expect(Str message, Location loc = Location::caller()) && {
    if (!some_) panicking::panic(message, loc);
    return std::move(value_);
  }
  constexpr const T& expect(Str message, Location loc = Location::caller()) const& {
    if (!some_) panicking::panic(message, loc);
    return value_;
  }

  constexpr T unwrap_or(T fallback) && { return some_ ? std::move(value_) : std::move(fallback); }
  constexpr T unwrap_or(T fallback) const& { return some_ ? value_ : std::move(fallback); }

  // The value without a check; the caller knows it is present.
  constexpr T& unwrap_unchecked() noexcept { return value_; }
  constexpr const T& unwrap_unchecked() const noexcept { return value_; }
  constexpr T* operator->() noexcept { return &value_; }
  constexpr const T* operator->() const noexcept { return &value_; }
  constexpr T& operator*() noexcept { return value_; }
  constexpr const T& operator*() const noexcept { return value_; }

  // Moves the value out, leaving None.
  constexpr Option take() {
    Option out(std::move(*this));
    reset();
    return out;
  }
  // Stores `value`, returning what was there before.
  constexpr Option replace(T value) {
    Option out(std::move(*this));
    reset();
    emplace(std::move(value));
    return out;
  }
  template <class... A>
  constexpr T& emplace(A&&... args) {
    reset();
    std::construct_at(&value_, std::forward<A>(args)...);
    some_ = true;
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
  template <class F>
  constexpr auto and_then(F&& f) && -> std::invoke_result_t<F, T&&> {
    if (!some_) return None;
    return std::forward<F>(f)(std::move(value_));
  }

  constexpr Option<const T&> as_ref() const noexcept;

  friend constexpr bool operator==(const Option& a, const Option& b) {
    if (a.some_ != b.some_) return false;
    return !a.some_ || a.value_ == b.value_;
  }
  friend constexpr bool operator==(const Option& a, NoneType) noexcept { return !a.some_; }

 private:
  constexpr void reset() noexcept(std::is_nothrow_destructible_v<T>) {
    if (some_) {
      some_ = false;
      std::destroy_at(&value_);
    }
  }
  [[noreturn]] static void unwrap_failed(const Location& loc) {
    panicking::panic("called `Option::unwrap()` on a `None` value", loc);
  }

  union {
    T value_;
  };
  bool some_;
};

// An optional reference, stored as a pointer.
template <class T>
class Option<T&> {
 public:
  using value_type = T&;

  constexpr Option() noexcept : ptr_(nullptr) {}
  constexpr Option(NoneType) noexcept : ptr_(nullptr) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  constexpr Option(SomeValue<std::reference_wrapper<U>> some) noexcept : ptr_(&some.value.get()) {}
  static constexpr Option from_ptr(T* ptr) noexcept {
    Option o;
    o.ptr_ = ptr;
    return o;
  }

  constexpr bool is_some() const noexcept { return ptr_ != nullptr; }
  constexpr bool is_none() const noexcept { return ptr_ == nullptr; }
  constexpr explicit operator bool() const noexcept { return ptr_ != nullptr; }
  constexpr T& unwrap(Location loc = Location::caller()) const {
    if (!ptr_) panicking::panic("called `Option::unwrap()` on a `None` value", loc);
    return *ptr_;
  }
  constexpr T& expect(Str message, Location loc = Location::caller()) const {
    if (!ptr_) panicking::panic(message, loc);
    return *ptr_;
  }
  constexpr T& operator*() const noexcept { return *ptr_; }
  constexpr T* operator->() const noexcept { return ptr_; }
  constexpr T* as_ptr() const noexcept { return ptr_; }

  friend constexpr bool operator==(const Option& a, NoneType) noexcept { return !a.ptr_; }

 private:
  T* ptr_;
};

// Some(std::ref(x)) makes an Option<T&>; SomeRef(x) says the same shorter.
template <class T>
constexpr Option<T&> SomeRef(T& value) noexcept {
  return Option<T&>::from_ptr(&value);
}

template <class T>
constexpr Option<const T&> Option<T>::as_ref() const noexcept {
  return some_ ? Option<const T&>::from_ptr(&value_) : Option<const T&>();
}

}  // namespace vorx::core

namespace vorx {
using core::None;
using core::Option;
using core::Some;
using core::SomeRef;
}  // namespace vorx
