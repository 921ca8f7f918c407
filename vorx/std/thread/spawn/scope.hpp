// Scoped threads: threads that may borrow from their caller, because the
// scope does not return before all of them have finished.
//
//   int counts[4] = {};
//   vorx::thread::scope([&](vorx::thread::Scope& s) {
//     for (int& c : counts) s.spawn([&c] { c = work(); });
//   });  // every thread has finished here
//
// A scoped thread's panic comes back through its handle's join(); one that
// nobody joined makes the scope panic with "a scoped thread panicked" once
// all threads have finished. A panic of the scope's own callable is
// re-raised after the threads have finished, as it was.
#pragma once

#include <type_traits>
#include <utility>

#include "vorx/core/fmt/builders.hpp"
#include "vorx/core/panicking/panicking.hpp"
#include "vorx/std/panic/catch_unwind.hpp"
#include "vorx/std/thread/current.hpp"
#include "vorx/std/thread/park.hpp"
#include "vorx/std/thread/spawn/scope_data.hpp"
#include "vorx/std/thread/spawn/builder.hpp"

namespace vorx::thread {

namespace scoped {

// Unit tests reach the scope's counts through this friend.
struct TestAccess;

class Scope {
 public:
  // Starts a scoped thread running f(). Panics with "failed to spawn
  // thread: " and the OS error when no thread can be started.
  template <class F>
    requires std::is_invocable_v<std::decay_t<F>&&>
  ScopedJoinHandle<internal::ResultOf<F>> spawn(
      F&& f, core::panicking::Location location = core::panicking::Location::caller()) {
    return Builder().spawn_scoped(*this, std::forward<F>(f)).expect("failed to spawn thread", location);
  }

  // Scope { num_running_threads: 1, a_thread_panicked: false, main_thread: Thread { .. }, .. }
  core::fmt::Result fmt_debug(core::fmt::Formatter& f) const {
    // a_thread_panicked: a finished thread's panic that no join has taken
    // (yet).
    const usize running = data_->num_running_threads.load(core::sync::MemoryOrder::relaxed);
    const bool panicked = data_->any_unjoined_panic();
    return f.debug_struct("Scope")
        .field("num_running_threads", running)
        .field("a_thread_panicked", panicked)
        .field("main_thread", data_->main_thread)
        .finish_non_exhaustive();
  }

  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  explicit Scope(Thread main) : data_(ScopeRef::make(std::move(main))) {}

  template <class F>
  friend std::invoke_result_t<F&&, Scope&> scope_impl(F&& f, core::panicking::Location location);
  friend class vorx::thread::Builder;
  friend struct TestAccess;

  // Shared with the threads and their results, which may outlive the scope.
  ScopeRef data_;
};

// The body of thread::scope.
template <class F>
std::invoke_result_t<F&&, Scope&> scope_impl(F&& f, core::panicking::Location location) {
  using R = std::invoke_result_t<F&&, Scope&>;
  Scope s(current());
  auto result = panic::catch_unwind([&]() -> R { return std::forward<F>(f)(s); });
  // Every thread has finished once the count is zero; the acquire load pairs
  // with their release decrements. The count follows the threads, so a
  // handle that escaped the scope does not hold it up (scope_data.hpp).
  while (s.data_->num_running_threads.load(core::sync::MemoryOrder::acquire) != 0) park();
  if (result.is_err()) panic::resume_unwind(std::move(result.error()));
  if (s.data_->any_unjoined_panic()) core::panicking::panic("a scoped thread panicked", location);
  if constexpr (!std::is_void_v<R>) return std::move(result.value());
}

}  // namespace scoped

using scoped::Scope;

// Runs f(scope) and returns its result once every thread spawned through
// `scope` has finished.
template <class F>
  requires std::is_invocable_v<F&&, Scope&>
std::invoke_result_t<F&&, Scope&> scope(F&& f,
                                        core::panicking::Location location = core::panicking::Location::caller()) {
  return scoped::scope_impl(std::forward<F>(f), location);
}

template <class F>
  requires std::is_invocable_v<std::decay_t<F>&&>
auto Builder::spawn_scoped(scoped::Scope& scope, F&& f) && -> core::io::Result<ScopedJoinHandle<internal::ResultOf<F>>> {
  using T = internal::ResultOf<F>;
  return internal::Spawned<T>::template spawn<ScopedJoinHandle<T>>(named_ ? &name_ : nullptr, stack(),
                                                                         std::forward<F>(f), scope.data_);
}

}  // namespace vorx::thread
