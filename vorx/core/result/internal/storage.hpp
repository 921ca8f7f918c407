// The storage of Result<T, E>, chosen by the kinds of its sides (see
// side.hpp), and the special members that copy, move and destroy it. The
// interface in result.hpp reads and writes it through the same few names
// whatever the choice:
//
//   holds_ok(), holds_err()   which side is there (neither, in a Result
//                             emptied by a panic; CAN_BE_EMPTIED says whether
//                             that can happen)
//   ok_stored(), err_stored() the kept side (a value, or a pointer for a
//                             reference side); no ok_stored() for void
//
// The choices, each the layout the form has always had:
//
//   two sides, one owned       a union beside a state byte; copies and
//                              moves build the side, an assignment
//                              destroys the old side first
//   two references             the same union of two pointers, trivially
//                              copyable
//   void and an owned error    an Option of the error (trivially copyable
//                              with the error)
//   void and an error with a   the error alone, that pattern meaning
//   spare pattern (ResultNiche) success: io::Result<void> is one word
//   void and a reference       a pointer to the error, null for success
#pragma once

#include <type_traits>
#include <utility>

#include "vorx/core/base/construct.hpp"
#include "vorx/core/base/traits.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/result/internal/side.hpp"

namespace vorx::core::internal {

struct ResultOkTag {
  explicit ResultOkTag() = default;
};
struct ResultErrTag {
  explicit ResultErrTag() = default;
};
inline constexpr ResultOkTag RESULT_OK{};
inline constexpr ResultErrTag RESULT_ERR{};

// An error type that names a bit pattern no error of it has, so that
// Result<void, E> can keep the error alone. A specialisation gives
//   static constexpr E none() noexcept;             // that pattern
//   static constexpr bool is_none(const E&) noexcept;
template <class E>
struct ResultNiche {
  static constexpr bool HAS = false;
};

// Two sides, at least one of them owned.
template <class T, class E, bool OWNING = !(std::is_reference_v<T> && std::is_reference_v<E>)>
struct ResultTwoSided {
  using OkStored = typename ResultSide<T>::Stored;
  using ErrStored = typename ResultSide<E>::Stored;
  static constexpr bool CAN_BE_EMPTIED = true;

  template <class A>
  constexpr ResultTwoSided(ResultOkTag, A&& ok) : value_(std::forward<A>(ok)), state_(OK) {}
  template <class A>
  constexpr ResultTwoSided(ResultErrTag, A&& err) : error_(std::forward<A>(err)), state_(ERR) {}
  constexpr ResultTwoSided(const ResultTwoSided& o) requires(core::traits::is_copy_constructible<OkStored> &&
                                                             core::traits::is_copy_constructible<ErrStored>)
      : state_(EMPTY) {
    if (o.state_ == OK) core::construct_at(core::addressof(value_), o.value_);
    else if (o.state_ == ERR) core::construct_at(core::addressof(error_), o.error_);
    state_ = o.state_;
  }
  constexpr ResultTwoSided(ResultTwoSided&& o) noexcept(NOTHROW_MOVE) : state_(EMPTY) {
    if (o.state_ == OK) core::construct_at(core::addressof(value_), std::move(o.value_));
    else if (o.state_ == ERR) core::construct_at(core::addressof(error_), std::move(o.error_));
    state_ = o.state_;
  }
  // The old side goes before the new one is built. Should building it panic,
  // the Result holds neither side: destroying or assigning it is still
  // sound, and every checked accessor panics.
  constexpr ResultTwoSided& operator=(ResultTwoSided&& o) noexcept(NOTHROW_MOVE && NOTHROW_DESTROY) {
    if (this != &o) {
      destroy();
      if (o.state_ == OK) core::construct_at(core::addressof(value_), std::move(o.value_));
      else if (o.state_ == ERR) core::construct_at(core::addressof(error_), std::move(o.error_));
      state_ = o.state_;
    }
    return *this;
  }
  // The copy is made first, so a panicking copy leaves this Result as it was.
  constexpr ResultTwoSided& operator=(const ResultTwoSided& o) requires(
      core::traits::is_copy_constructible<OkStored> && core::traits::is_copy_constructible<ErrStored>) {
    if (this != &o) *this = ResultTwoSided(o);
    return *this;
  }
  // A side whose destructor may panic (an I/O error owning a custom object)
  // lets the panic unwind through here.
  constexpr ~ResultTwoSided() noexcept(NOTHROW_DESTROY) { destroy(); }

  constexpr bool holds_ok() const noexcept { return state_ == OK; }
  constexpr bool holds_err() const noexcept { return state_ == ERR; }
  constexpr OkStored& ok_stored() noexcept { return value_; }
  constexpr const OkStored& ok_stored() const noexcept { return value_; }
  constexpr ErrStored& err_stored() noexcept { return error_; }
  constexpr const ErrStored& err_stored() const noexcept { return error_; }

 private:
  enum State : u8 { ERR, OK, EMPTY };
  static constexpr bool NOTHROW_MOVE = core::traits::is_nothrow_move_constructible<OkStored> &&
                                       core::traits::is_nothrow_move_constructible<ErrStored>;
  static constexpr bool NOTHROW_DESTROY =
      core::traits::is_nothrow_destructible<OkStored> && core::traits::is_nothrow_destructible<ErrStored>;

  // The side is gone first: a destructor that panics leaves an empty Result.
  constexpr void destroy() noexcept(NOTHROW_DESTROY) {
    const State was = state_;
    state_ = EMPTY;
    if (was == OK) core::destroy_at(core::addressof(value_));
    else if (was == ERR) core::destroy_at(core::addressof(error_));
  }

  union {
    OkStored value_;
    ErrStored error_;
  };
  State state_;
};

// Two references: two pointers, copied and dropped as they are.
template <class T, class E>
struct ResultTwoSided<T, E, false> {
  using OkStored = typename ResultSide<T>::Stored;
  using ErrStored = typename ResultSide<E>::Stored;
  static constexpr bool CAN_BE_EMPTIED = false;

  constexpr ResultTwoSided(ResultOkTag, OkStored ok) noexcept : value_(ok), state_(OK) {}
  constexpr ResultTwoSided(ResultErrTag, ErrStored err) noexcept : error_(err), state_(ERR) {}

  constexpr bool holds_ok() const noexcept { return state_ == OK; }
  constexpr bool holds_err() const noexcept { return state_ == ERR; }
  constexpr OkStored ok_stored() const noexcept { return value_; }
  constexpr ErrStored err_stored() const noexcept { return error_; }

 private:
  enum State : u8 { ERR, OK };

  union {
    OkStored value_;
    ErrStored error_;
  };
  State state_;
};

// Success without a value, or an owned error: an Option of the error.
template <class E, bool NICHE = ResultNiche<E>::HAS>
struct ResultVoidSided {
  static constexpr bool CAN_BE_EMPTIED = false;

  constexpr explicit ResultVoidSided(ResultOkTag) noexcept {}
  template <class A>
  constexpr ResultVoidSided(ResultErrTag, A&& err) : error_(std::in_place, std::forward<A>(err)) {}

  constexpr bool holds_ok() const noexcept { return error_.is_none(); }
  constexpr bool holds_err() const noexcept { return error_.is_some(); }
  constexpr E& err_stored() noexcept { return *error_; }
  constexpr const E& err_stored() const noexcept { return *error_; }

 private:
  Option<E> error_;
};

// The error alone, its spare pattern meaning success.
template <class E>
struct ResultVoidSided<E, true> {
  static constexpr bool CAN_BE_EMPTIED = false;

  constexpr explicit ResultVoidSided(ResultOkTag) noexcept : error_(ResultNiche<E>::none()) {}
  template <class A>
  constexpr ResultVoidSided(ResultErrTag, A&& err) : error_(std::forward<A>(err)) {}

  constexpr bool holds_ok() const noexcept { return ResultNiche<E>::is_none(error_); }
  constexpr bool holds_err() const noexcept { return !ResultNiche<E>::is_none(error_); }
  constexpr E& err_stored() noexcept { return error_; }
  constexpr const E& err_stored() const noexcept { return error_; }

 private:
  E error_;
};

// Success, or a reference to the error: a pointer, null for success.
template <class E>
struct ResultVoidSided<E&, false> {
  static constexpr bool CAN_BE_EMPTIED = false;

  constexpr explicit ResultVoidSided(ResultOkTag) noexcept : error_(nullptr) {}
  constexpr ResultVoidSided(ResultErrTag, E* err) noexcept : error_(err) {}

  constexpr bool holds_ok() const noexcept { return error_ == nullptr; }
  constexpr bool holds_err() const noexcept { return error_ != nullptr; }
  constexpr E* err_stored() const noexcept { return error_; }

 private:
  E* error_;
};

template <class T, class E>
using ResultStorage = std::conditional_t<std::is_void_v<T>, ResultVoidSided<E>, ResultTwoSided<T, E>>;

}  // namespace vorx::core::internal
