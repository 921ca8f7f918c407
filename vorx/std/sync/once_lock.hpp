// OnceLock<T>: a cell written at most once, safely from any thread.
//
//   static vorx::sync::OnceLock<Config> config;
//   const Config& c = config.get_or_init([] { return load_config(); });
//
// A Once and an uninitialised slot; the value is there exactly when the Once
// is complete, so reading a filled cell costs one acquire load. A static
// OnceLock is constant-initialised. An initialiser that fails or panics
// leaves the cell empty and the next caller tries its own.
#pragma once

#include <type_traits>
#include <utility>

#include "vorx/core/base/construct.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/panicking/panicking.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/core/result/result_ref.hpp"
#include "vorx/std/sync/internal/debug_support.hpp"
#include "vorx/std/sync/internal/cell_storage.hpp"
#include "vorx/std/sync/once.hpp"

namespace vorx::sync::once_lock {

using core::panicking::CallSite;
using sys::sync::OnceState;

template <class T>
class OnceLock : private internal::CellStorage<T, internal::NoCallable> {
  using Storage = internal::CellStorage<T, internal::NoCallable>;
  using Storage::once_;
  using Storage::value_;

 public:
  constexpr OnceLock() noexcept = default;
  OnceLock(const OnceLock&) = delete;
  OnceLock& operator=(const OnceLock&) = delete;
  // Destruction comes from the storage (internal/cell_storage.hpp): trivial
  // for a trivially destructible T, otherwise it drops the value if there is
  // one.

  // The value, if the cell is filled.
  Option<const T&> get() const noexcept {
    if (!once_.is_completed()) return None;
    return SomeRef(std::as_const(value_));
  }
  // The value through exclusive access.
  Option<T&> get_mut() noexcept {
    if (!once_.is_completed()) return None;
    return SomeRef(value_);
  }

  // The value, running `f()` to produce it when the cell is empty. Threads
  // that arrive while another runs its initialiser wait for it. An
  // initialiser that uses the same cell deadlocks.
  template <class F>
  const T& get_or_init(F&& f) {
    if (once_.is_completed()) [[likely]]
      return value_;
    // Built in the slot itself: a panic in `f` leaves nothing to destroy.
    initialize([&]() -> core::Result<void, Never> {
      ::vorx::core::construct_with(core::addressof(value_), std::forward<F>(f));
      return core::Ok();
    });
    return value_;
  }

  // The value, running the fallible `f()` (which returns a Result<T, E>) to
  // produce it when the cell is empty. On an error the cell stays empty and
  // the error is returned to this caller.
  template <class F, class R = std::invoke_result_t<F&&>, class E = typename R::error_type>
  core::Result<const T&, E> get_or_try_init(F&& f) {
    if (!once_.is_completed()) {
      // The value is moved into the slot; should the Result's destructor
      // then panic, the value goes with the failed run.
      core::Result<void, E> done = initialize([&]() -> core::Result<void, E> {
        internal::DestroyOnExit<T> built{nullptr};
        {
          R r = std::forward<F>(f)();
          if (r.is_err()) return std::move(r).err();
          ::vorx::core::construct_at(core::addressof(value_), std::move(r.value()));
          built.place = core::addressof(value_);
        }
        built.release();
        return core::Ok();
      });
      if (done.is_err()) return std::move(done).err();
    }
    return core::OkRef(std::as_const(value_));
  }

  // Stores `value` if the cell is empty; otherwise hands `value` back.
  core::Result<void, T> set(T value) {
    core::Result<const T&, std::pair<const T&, T>> r = try_insert(std::move(value));
    if (r.is_ok()) return core::Ok();
    return core::Err(std::move(r.error().second));
  }

  // Stores `value` if the cell is empty and returns the stored value;
  // otherwise returns the value already there and the rejected one.
  core::Result<const T&, std::pair<const T&, T>> try_insert(T value) {
    bool inserted = false;
    const T& stored = get_or_init([&]() -> T {
      inserted = true;
      return std::move(value);
    });
    if (inserted) return core::OkRef(stored);
    return core::Err(std::pair<const T&, T>(stored, std::move(value)));
  }

  // Takes the value out, leaving the cell empty. Needs exclusive access: no
  // other thread may use the cell meanwhile.
  Option<T> take() {
    if (!once_.is_completed()) return None;
    Option<T> out = Some(std::move(value_));
    // Empty before the moved-from value ends: should its destructor panic,
    // the cell will not destroy it again.
    once_.set_state_exclusive(sys::sync::once_state::INCOMPLETE);
    ::vorx::core::destroy_at(core::addressof(value_));
    return out;
  }

  bool is_initialized() const noexcept { return once_.is_completed(); }

  // The value, blocking until some thread has stored one.
  const T& wait() {
    if (!once_.is_completed()) once_.wait(true, CallSite::caller());
    return value_;
  }

  // "OnceLock(5)", or "OnceLock(<uninit>)" while empty.
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const requires internal::Debuggable<T> {
    return internal::debug_cell(f, "OnceLock", once_.is_completed() ? core::addressof(value_) : nullptr);
  }

 private:
  friend struct sys::sync::TestAccess;

  // An error type for initialisers that cannot fail.
  struct Never {};

  // Runs `init` (returning Result<void, E>) as the one initialiser unless the
  // cell is filled. A failed run marks the Once poisoned, which for a cell
  // just means "still empty": the next caller forces a new run.
  template <class I, class E = typename std::invoke_result_t<I&>::error_type>
  core::Result<void, E> initialize(I&& init) {
    Option<E> error;
    auto run = [&](OnceState& state) {
      core::Result<void, E> r = init();
      if (r.is_err()) {
        error = Some(std::move(r).err().error);
        state.poison();
      }
    };
    once_.call(true, {&run, &once::internal::run_with_state<decltype(run)>}, CallSite::caller());
    if (error.is_some()) return core::Err(std::move(*error));
    return core::Ok();
  }
};

}  // namespace vorx::sync::once_lock

namespace vorx::sync {
using once_lock::OnceLock;
}
