// Owned type-erased callables on the library heap.
//
//   vorx::BoxFnOnce<void()> job = vorx::BoxFnOnce<void()>::make([v = std::move(v)] { use(v); });
//   std::move(job)();                       // runs once, then releases the callable
//
//   vorx::BoxFn<int(int)> twice = vorx::BoxFn<int(int)>::make([](int x) { return 2 * x; });
//   twice(3);                               // callable any number of times, from any thread
//
// The table is a DynHeader followed by the one call entry, so a callable
// made in a program can be run by the library and the other way round.
#pragma once

#include <type_traits>
#include <utility>

#include "vorx/alloc/boxed/box.hpp"
#include "vorx/core/dyn/dyn.hpp"

namespace vorx::alloc {

template <class R, class... A>
struct FnTable {
  core::DynHeader header;
  R (*call)(void* self, A... args);
};

namespace internal {
// Calls the F at `self`, as an rvalue when `once` is set.
template <class F, bool once, class R, class... A>
R call_fn(void* self, A... args) {
  if constexpr (once) {
    return std::move(*static_cast<F*>(self))(std::forward<A>(args)...);
  } else {
    return (*static_cast<const F*>(self))(std::forward<A>(args)...);
  }
}
template <class F, bool once, class R, class... A>
inline constexpr FnTable<R, A...> fn_table_for{core::dyn_header<F>(), &call_fn<F, once, R, A...>};
}  // namespace internal

template <class Sig>
class BoxFnOnce;
template <class Sig>
class BoxFn;

// A callable run at most once. Running it consumes it: the callable is
// released right after its call returns, or while a panic unwinds out of it.
template <class R, class... A>
class BoxFnOnce<R(A...)> {
 public:
  using Table = FnTable<R, A...>;

  template <class F>
    requires std::is_invocable_r_v<R, std::decay_t<F>&&, A...>
  static BoxFnOnce make(F&& f) {
    using Fn = std::decay_t<F>;
    return BoxFnOnce(DynBox<Table>::make(Fn(std::forward<F>(f)), &internal::fn_table_for<Fn, true, R, A...>));
  }

  BoxFnOnce(BoxFnOnce&&) noexcept = default;
  BoxFnOnce& operator=(BoxFnOnce&&) noexcept(false) = default;

  R operator()(A... args) && {
    DynBox<Table> box = std::move(box_);
    return box.table()->call(box.data(), std::forward<A>(args)...);
  }

 private:
  explicit BoxFnOnce(DynBox<Table> box) noexcept : box_(std::move(box)) {}
  DynBox<Table> box_;
};

// A callable run any number of times, through a const call: share it between
// threads only when the callable itself may be called concurrently.
template <class R, class... A>
class BoxFn<R(A...)> {
 public:
  using Table = FnTable<R, A...>;

  template <class F>
    requires std::is_invocable_r_v<R, const std::decay_t<F>&, A...>
  static BoxFn make(F&& f) {
    using Fn = std::decay_t<F>;
    return BoxFn(DynBox<Table>::make(Fn(std::forward<F>(f)), &internal::fn_table_for<Fn, false, R, A...>));
  }

  BoxFn(BoxFn&&) noexcept = default;
  BoxFn& operator=(BoxFn&&) noexcept(false) = default;

  R operator()(A... args) const { return box_.table()->call(box_.data(), std::forward<A>(args)...); }

 private:
  explicit BoxFn(DynBox<Table> box) noexcept : box_(std::move(box)) {}
  DynBox<Table> box_;
};

}  // namespace vorx::alloc

namespace vorx {
using alloc::BoxFn;
using alloc::BoxFnOnce;
}  // namespace vorx
