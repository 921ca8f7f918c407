// One side of a Result, as the interface sees it: what is kept, what the
// accessors hand out, and what a callable receives. The interface of
// Result is written once over these three kinds of side:
//
//   value   T    kept in place; const follows the Result (const T& from a
//                const one), an rvalue Result gives the value up (T&&)
//   ref     T&   kept as a pointer; always gives T&, whatever the Result
//   void         nothing kept; callables on it take no argument
//
// The error side is never void.
#pragma once

#include <type_traits>
#include <utility>

#include "vorx/core/base/construct.hpp"
#include "vorx/core/fmt/fwd.hpp"
#include "vorx/core/result/internal/failures.hpp"

namespace vorx::core::internal {

// Stands in a signature where a void side has no type to give (void cannot
// be a parameter nor an Option's value). Never made.
struct ResultNoValue {
  ResultNoValue() = delete;
};

template <class T>
struct ResultSide {
  static constexpr bool VALUE = true;
  static constexpr bool REF = false;
  static constexpr bool VOID = false;
  using Stored = T;
  using Ref = T&;
  using ConstRef = const T&;
  using Moved = T&&;   // what an rvalue Result passes to a callable
  using Owned = T;     // what unwrap() of an rvalue Result returns
  using Param = T;     // unwrap_or's fallback
  using Optional = T;  // the Option that ok() / err_opt() give
  using ConstView = const T&;
  using MutView = T&;
  using Cloned = T;

  static constexpr T& get(T& stored) noexcept { return stored; }
  static constexpr const T& get(const T& stored) noexcept { return stored; }
  static constexpr T&& take(T& stored) noexcept { return static_cast<T&&>(stored); }
  static constexpr const void* address(const T& stored) noexcept { return core::addressof(stored); }
  static constexpr fmt::FmtFn debug() noexcept { return &internal::debug_thunk<std::remove_cv_t<T>>; }
};

template <class T>
struct ResultSide<T&> {
  static constexpr bool VALUE = false;
  static constexpr bool REF = true;
  static constexpr bool VOID = false;
  using Stored = T*;
  using Ref = T&;
  using ConstRef = T&;
  using Moved = T&;
  using Owned = T&;
  using Param = T&;
  using Optional = T&;
  using ConstView = T&;
  using MutView = T&;
  using Cloned = std::remove_cv_t<T>;

  static constexpr T& get(T* stored) noexcept { return *stored; }
  static constexpr T& take(T* stored) noexcept { return *stored; }
  static constexpr const void* address(T* stored) noexcept { return stored; }
  static constexpr fmt::FmtFn debug() noexcept { return &internal::debug_thunk<std::remove_cv_t<T>>; }
};

template <>
struct ResultSide<void> {
  static constexpr bool VALUE = false;
  static constexpr bool REF = false;
  static constexpr bool VOID = true;
  using Ref = void;
  using ConstRef = void;
  using Moved = void;
  using Owned = void;
  using Param = ResultNoValue;
  using Optional = ResultNoValue;
  using ConstView = void;
  using MutView = void;
  using Cloned = void;

  static constexpr const void* address() noexcept { return nullptr; }
  static constexpr fmt::FmtFn debug() noexcept { return &internal::debug_unit; }
};

// What f returns when given a side's argument (none for a void side); no
// type when f cannot take it, so that an overload it does not fit drops out.
template <class F, class A>
struct ResultCall : std::invoke_result<F, A> {};
template <class F>
struct ResultCall<F, void> : std::invoke_result<F> {};
template <class F, class A>
using ResultCallOf = typename ResultCall<F, A>::type;

// The side type a mapped Result keeps for what a callable returned: a
// reference it keeps as a reference, a temporary (T&&) as a value.
template <class U>
using ResultMapped = std::conditional_t<std::is_rvalue_reference_v<U>, std::remove_cvref_t<U>, U>;

}  // namespace vorx::core::internal
