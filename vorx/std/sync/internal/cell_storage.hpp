// The storage of OnceLock and LazyLock: a Once and one slot that holds the
// callable F until the first use and the value T afterwards (OnceLock has
// no callable: F is NoCallable).
//
// The Once says what the slot holds: complete, the value; incomplete, the
// callable; poisoned, nothing (the callable went with the run that failed).
// A cell of trivially destructible T and F has a trivial destructor, so a
// static one needs no exit-time destructor; otherwise the destructor below
// ends what the slot holds. The choice is made by specialisation, not by
// constrained destructors, which clang 14 cannot select between.
#pragma once

#include <utility>

#include "vorx/core/base/construct.hpp"
#include "vorx/core/base/export.hpp"
#include "vorx/core/base/traits.hpp"
#include "vorx/std/sys/sync/sync.hpp"

namespace vorx::sync::internal {

// The callable of a cell that has none; trivial, so the slot of an empty
// OnceLock is a constant expression.
struct NoCallable {};

// Panics with "internal error: entered unreachable code: invalid Once
// state": a cell destroyed while its initialiser runs.
[[noreturn]] VORX_API VORX_COLD void invalid_state_on_drop();

// Ends the object at `place` (if any) when the scope ends, or earlier by
// now(); release() keeps it. A cell uses it for what a panic must not
// strand: the slot's callable once moved out (the move itself may panic),
// and a value built while the initialiser's leftovers, ended after it, may
// still panic.
template <class U>
struct DestroyOnExit {
  U* place;

  void release() noexcept { place = nullptr; }
  void now() noexcept(core::traits::is_nothrow_destructible<U>) {
    U* p = place;
    place = nullptr;
    core::destroy_at(p);
  }
  ~DestroyOnExit() noexcept(core::traits::is_nothrow_destructible<U>) {
    if (place) now();
  }
};

template <class T, class F,
          bool TRIVIAL = core::traits::is_trivially_destructible<T> && core::traits::is_trivially_destructible<F>>
struct CellStorage {
  constexpr CellStorage() noexcept : f_() {}
  constexpr explicit CellStorage(F&& f) noexcept(core::traits::is_nothrow_move_constructible<F>) : f_(std::move(f)) {}

  sys::sync::Once once_;
  union {
    F f_;
    T value_;
  };
};

template <class T, class F>
struct CellStorage<T, F, false> {
  constexpr CellStorage() noexcept : f_() {}
  constexpr explicit CellStorage(F&& f) noexcept(core::traits::is_nothrow_move_constructible<F>) : f_(std::move(f)) {}
  CellStorage(const CellStorage&) = delete;
  CellStorage& operator=(const CellStorage&) = delete;

  // Reads the state without atomics: the cell is being destroyed, so nobody
  // else can use it. May panic on a running state, hence noexcept(false).
  ~CellStorage() noexcept(false) {
    switch (once_.state_exclusive()) {
      case sys::sync::once_state::COMPLETE:
        core::destroy_at(core::addressof(value_));
        return;
      case sys::sync::once_state::INCOMPLETE:
        if constexpr (!core::traits::is_trivially_destructible<F>) core::destroy_at(core::addressof(f_));
        return;
      case sys::sync::once_state::POISONED:
        return;
      default:
        invalid_state_on_drop();
    }
  }

  sys::sync::Once once_;
  union {
    F f_;
    T value_;
  };
};

}  // namespace vorx::sync::internal
