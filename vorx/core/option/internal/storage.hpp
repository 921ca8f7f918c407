// The storage of Option<T>: the value in a union beside its flag, and the
// special members that copy, move and destroy it.
//
// An Option of a trivially copyable T is itself trivially copyable (so that
// small results such as fmt::Result and io::Result<void> travel in
// registers); otherwise the special members below build and destroy the
// value, leaving None when a copy or move of it panics. The choice is made
// by specialisation, not by constrained special members, which clang 14
// cannot select between. Gate deletes the copy (or move) of an Option whose
// T has none, so that the type traits of Option tell the truth.
#pragma once

#include <type_traits>
#include <utility>

#include "vorx/core/base/construct.hpp"
#include "vorx/core/base/traits.hpp"

namespace vorx::core::internal {

template <class T, bool TRIVIAL = core::traits::is_trivially_copyable<T>>
struct Storage {
  constexpr Storage() noexcept : some_(false) {}
  template <class... A>
  constexpr explicit Storage(std::in_place_t, A&&... args) : value_(std::forward<A>(args)...), some_(true) {}

  constexpr void reset() noexcept { some_ = false; }
  template <class... A>
  constexpr void construct(A&&... args) {
    core::construct_at(core::addressof(value_), std::forward<A>(args)...);
    some_ = true;
  }

  union {
    T value_;
  };
  bool some_;
};

template <class T>
struct Storage<T, false> {
  // An empty Option holds the empty member, so that GCC's analysis of
  // uninitialised reads sees the union written on every path.
  constexpr Storage() noexcept : empty_(), some_(false) {}
  template <class... A>
  constexpr explicit Storage(std::in_place_t, A&&... args) : some_(true) {
    core::construct_at(core::addressof(value_), std::forward<A>(args)...);
  }
  // A copy or move that panics here leaves no object to destroy, so the flag
  // may say "some" before the value is built.
  constexpr Storage(const Storage& other) : some_(other.some_) {
    if (some_) core::construct_at(core::addressof(value_), other.value_);
  }
  constexpr Storage(Storage&& other) noexcept(core::traits::is_nothrow_move_constructible<T>) : some_(other.some_) {
    if (some_) core::construct_at(core::addressof(value_), std::move(other.value_));
  }
  // The old value goes first; a copy or move that then panics leaves None.
  constexpr Storage& operator=(const Storage& other) {
    if (this != &other) {
      reset();
      if (other.some_) construct(other.value_);
    }
    return *this;
  }
  constexpr Storage& operator=(Storage&& other) noexcept(core::traits::is_nothrow_move_constructible<T> &&
                                                         core::traits::is_nothrow_destructible<T>) {
    if (this != &other) {
      reset();
      if (other.some_) construct(std::move(other.value_));
    }
    return *this;
  }
  constexpr ~Storage() noexcept(core::traits::is_nothrow_destructible<T>) { reset(); }

  // None first: a destructor that panics leaves an empty Option behind.
  constexpr void reset() noexcept(core::traits::is_nothrow_destructible<T>) {
    if (some_) {
      some_ = false;
      core::destroy_at(core::addressof(value_));
    }
  }
  template <class... A>
  constexpr void construct(A&&... args) {
    core::construct_at(core::addressof(value_), std::forward<A>(args)...);
    some_ = true;
  }

  union {
    char empty_;
    T value_;
  };
  bool some_;
};

template <bool COPY, bool MOVE>
struct Gate {};
template <>
struct Gate<false, true> {
  Gate() = default;
  Gate(const Gate&) = delete;
  Gate(Gate&&) = default;
  Gate& operator=(const Gate&) = delete;
  Gate& operator=(Gate&&) = default;
};
template <>
struct Gate<false, false> {
  Gate() = default;
  Gate(const Gate&) = delete;
  Gate(Gate&&) = delete;
  Gate& operator=(const Gate&) = delete;
  Gate& operator=(Gate&&) = delete;
};

}  // namespace vorx::core::internal
