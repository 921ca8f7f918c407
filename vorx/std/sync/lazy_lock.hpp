// LazyLock<T, F>: a value computed by `F` on first use, safely from any
// thread.
//
//   static vorx::sync::LazyLock<Table> table([] { return build_table(); });
//   table->lookup(key);
//
// A Once and one slot that holds the callable until the first use and the
// value afterwards. A used LazyLock costs one acquire load per access. If the
// callable panics, every later access panics with "LazyLock instance has
// previously been poisoned".
#pragma once

#include <type_traits>
#include <utility>

#include "vorx/core/base/construct.hpp"
#include "vorx/core/base/export.hpp"
#include "vorx/core/panicking/panicking.hpp"
#include "vorx/std/sync/internal/debug_support.hpp"
#include "vorx/std/sync/internal/cell_storage.hpp"
#include "vorx/std/sync/once.hpp"

namespace vorx::sync::lazy_lock {

using core::panicking::CallSite;
using sys::sync::OnceState;

// Panics with "LazyLock instance has previously been poisoned".
[[noreturn]] VORX_API VORX_COLD void panic_poisoned();

template <class T, class F = T (*)()>
class LazyLock : private internal::CellStorage<T, F> {
  using Storage = internal::CellStorage<T, F>;
  using Storage::f_;
  using Storage::once_;
  using Storage::value_;

 public:
  constexpr explicit LazyLock(F f) : Storage(std::move(f)) {}
  LazyLock(const LazyLock&) = delete;
  LazyLock& operator=(const LazyLock&) = delete;
  // Destruction comes from the storage (internal/cell_storage.hpp): it drops
  // the callable before the first use and the value after it.

  // The value, computing it on the first call (other threads wait for it).
  const T& force() {
    if (once_.is_completed()) [[likely]]
      return value_;
    auto run = [this](OnceState& state) {
      if (state.is_poisoned()) panic_poisoned();
      // The callable leaves the slot before it runs, so that a panic inside
      // it finds nothing left to destroy; the slot's moved-from copy ends
      // even when the move panics. The value is built in the slot itself,
      // and goes again should the callable's destructor then panic (the
      // run counts as failed).
      internal::DestroyOnExit<T> built{nullptr};
      {
        internal::DestroyOnExit<F> moved_from{core::addressof(f_)};
        F f = std::move(f_);
        moved_from.now();
        core::construct_with(core::addressof(value_), std::move(f));
        built.place = core::addressof(value_);
      }
      built.release();
    };
    once_.call(true, {&run, &once::internal::run_with_state<decltype(run)>}, CallSite::caller());
    return value_;
  }

  const T& operator*() { return force(); }
  const T* operator->() { return &force(); }

  // The value if it has been computed.
  Option<const T&> get() const noexcept {
    if (!once_.is_completed()) return None;
    return SomeRef(std::as_const(value_));
  }

  // "LazyLock(5)", or "LazyLock(<uninit>)" before the first use.
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const requires internal::Debuggable<T> {
    return internal::debug_cell(f, "LazyLock", once_.is_completed() ? core::addressof(value_) : nullptr);
  }

 private:
  friend struct sys::sync::TestAccess;
};

}  // namespace vorx::sync::lazy_lock

namespace vorx::sync {
using lazy_lock::LazyLock;
}
