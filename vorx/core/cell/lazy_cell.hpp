// LazyCell<T, F>: a value computed by `F` on first use, for one thread.
//
//   vorx::cell::LazyCell<int> answer([] { return 42; });
//   int x = *answer;
//
// Not to be shared between threads. If the callable panics (or re-enters the
// same cell), the cell is poisoned and every later access panics with
// "LazyCell instance has previously been poisoned".
#pragma once

#include <type_traits>
#include <utility>

#include "vorx/core/base/construct.hpp"
#include "vorx/core/base/export.hpp"
#include "vorx/core/base/traits.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/cell/debug_cell.hpp"
#include "vorx/core/fmt/traits.hpp"

namespace vorx::core::cell::lazy {

// Panics with "LazyCell instance has previously been poisoned".
[[noreturn]] VORX_API VORX_COLD void panic_poisoned();

template <class T, class F = T (*)()>
class LazyCell {
 public:
  constexpr explicit LazyCell(F f) : state_(UNINIT), f_(std::move(f)) {}
  LazyCell(const LazyCell&) = delete;
  LazyCell& operator=(const LazyCell&) = delete;

  ~LazyCell() noexcept(core::traits::is_nothrow_destructible<T> && core::traits::is_nothrow_destructible<F>) {
    if (state_ == INIT) core::destroy_at(core::addressof(value_));
    else if (state_ == UNINIT) core::destroy_at(core::addressof(f_));
  }

  // The value, computing it on the first call.
  const T& force() {
    if (state_ == INIT) [[likely]]
      return value_;
    if (state_ == POISONED) panic_poisoned();
    // Poisoned while the callable runs: a panic in it, or a re-entrant use,
    // finds the cell poisoned.
    // The callable leaves its slot before it runs; the state says so before
    // its old copy is destroyed, which may panic.
    F f = std::move(f_);
    state_ = POISONED;
    core::destroy_at(core::addressof(f_));
    // Built straight from the call's result: a temporary in between would be
    // destroyed after the value exists but before the state says so.
    ::new (static_cast<void*>(core::addressof(value_))) T(std::move(f)());
    state_ = INIT;
    return value_;
  }

  const T& operator*() { return force(); }
  const T* operator->() { return core::addressof(force()); }

  // The value if it has been computed.
  Option<const T&> get() const noexcept {
    if (state_ != INIT) return None;
    return SomeRef(value_);
  }

  // "LazyCell(5)", or "LazyCell(<uninit>)" before the first use (or after a
  // failed one).
  fmt::Result fmt_debug(fmt::Formatter& f) const requires fmt::Implements<fmt::Debug, T> {
    return internal::debug_cell(f, "LazyCell", state_ == INIT ? core::addressof(value_) : nullptr);
  }

 private:
  enum State : u8 { UNINIT, INIT, POISONED };

  State state_;
  union {
    F f_;
    T value_;
  };
};

}  // namespace vorx::core::cell::lazy

namespace vorx::core::cell {
using lazy::LazyCell;
}
namespace vorx::cell {
using core::cell::LazyCell;
}
