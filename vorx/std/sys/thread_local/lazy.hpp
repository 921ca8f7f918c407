// LazyStorage: a thread-local whose value is made on the thread's first
// access and dropped at thread exit.
//
//   0  not yet made
//   1  alive
//   2  destroyed at thread exit (final)
//   3  being made (its initialiser runs)
//
// The value lives in raw bytes so that the storage is trivially destructible
// and constant-initialised: the C++ runtime then neither guards nor destroys
// it, and the library's own registration decides when it goes. A type
// without a destructor registers nothing.
#pragma once

#include <new>
#include <type_traits>
#include <utility>

#include "vorx/core/base/construct.hpp"
#include "vorx/core/base/traits.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/std/sys/thread_local/destructors.hpp"
#include "vorx/std/sys/thread_local/drop_guard.hpp"

namespace vorx::sys::thread_local_::native {

// "cannot recursively initialize a thread local"
[[noreturn]] VORX_API VORX_COLD void recursive_initialization();

template <class T>
class LazyStorage {
 public:
  static constexpr u8 UNINIT = 0;
  static constexpr u8 ALIVE = 1;
  static constexpr u8 DESTROYED = 2;
  static constexpr u8 INITIALIZING = 3;

  constexpr LazyStorage() noexcept = default;

  // The value, made in place by `init()` on first use; null once destroyed.
  // An `init` that panics leaves the storage unmade, and the next access
  // tries again; one that uses this same variable panics with "cannot
  // recursively initialize a thread local".
  template <class I>
  T* get(I&& init) {
    if (state_ == ALIVE) [[likely]]
      return value();
    return get_slow(std::forward<I>(init));
  }

  u8 state() const noexcept { return state_; }

 private:
  T* value() noexcept { return std::launder(reinterpret_cast<T*>(bytes_)); }

  template <class I>
  T* get_slow(I&& init) {
    if (state_ == DESTROYED) return nullptr;
    if (state_ == INITIALIZING) recursive_initialization();
    struct Unmade {
      u8* state;
      ~Unmade() {
        if (*state == INITIALIZING) *state = UNINIT;
      }
    } unmade{&state_};
    state_ = INITIALIZING;
    // Placement new of the returned prvalue: made where it stays, no move.
    ::new (static_cast<void*>(bytes_)) T(std::forward<I>(init)());
    if constexpr (!core::traits::is_trivially_destructible<T>) destructors::register_destructor(this, &destroy);
    state_ = ALIVE;
    return value();
  }

  static void drop_value(T* value) { ::vorx::core::destroy_at(value); }

  static void destroy(void* self) {
    auto* storage = static_cast<LazyStorage*>(self);
    storage->state_ = DESTROYED;
    drop_or_abort<T, &drop_value>(storage->value());
  }

  alignas(T) unsigned char bytes_[sizeof(T)] = {};
  u8 state_ = UNINIT;
};

}  // namespace vorx::sys::thread_local_::native
