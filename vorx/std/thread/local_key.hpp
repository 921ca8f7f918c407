// LocalKey<T, Init>: a thread-local value, one per thread, made by Init() on
// each thread's first use and dropped when that thread exits.
//
//   inline constexpr vorx::thread::LocalKey<vorx::Vec<int>, [] { return vorx::Vec<int>(); }> SEEN;
//
//   SEEN.with([](vorx::Vec<int>& seen) { seen.push(42); });
//   auto n = SEEN.try_with([](vorx::Vec<int>& seen) { return seen.size(); });  // Result<usize, AccessError>
//
// Declare a key at namespace scope (or as a static member). Init is a
// callable without captures; each declaration's lambda is its own type, so
// each key has its own storage. The values of a thread are dropped when it
// exits, through the library's destructor registration; using a key from
// inside that clean-up, after its value is gone, is the AccessError that
// try_with returns and with turns into a panic.
#pragma once

#include <type_traits>
#include <utility>

#include "vorx/core/panicking/location.hpp"
#include "vorx/core/result/result.hpp"
#include "vorx/std/sys/thread_local/lazy.hpp"
#include "vorx/std/thread/access_error.hpp"

namespace vorx::thread {

template <class T, auto Init>
class LocalKey {
  static_assert(std::is_same_v<std::remove_cv_t<decltype(Init())>, T> || std::is_convertible_v<decltype(Init()), T>,
                "Init() makes the value");

 public:
  constexpr LocalKey() noexcept = default;

  // f(value) with this thread's value. Panics at the caller's location with
  // "cannot access a Thread Local Storage value during or after destruction:
  // AccessError" once the value was destroyed.
  template <class F>
  decltype(auto) with(F&& f, core::panicking::Location location = core::panicking::Location::caller()) const {
    T* value = get();
    if (value == nullptr) [[unlikely]]
      panic_access_error(location);
    return std::forward<F>(f)(*value);
  }

  // Ok(f(value)), or Err(AccessError) once the value was destroyed.
  template <class F, class R = std::invoke_result_t<F&&, T&>>
  core::Result<R, AccessError> try_with(F&& f) const {
    static_assert(!std::is_reference_v<R>, "try_with returns values: return a pointer instead");
    T* value = get();
    if (value == nullptr) return core::Err(AccessError{});
    if constexpr (std::is_void_v<R>) {
      std::forward<F>(f)(*value);
      return core::Ok();
    } else {
      return core::Ok(std::forward<F>(f)(*value));
    }
  }

 private:
  static T* get() {
    return storage_.get([]() -> T { return Init(); });
  }

  static constinit inline thread_local sys::thread_local_::native::LazyStorage<T> storage_{};
};

}  // namespace vorx::thread
