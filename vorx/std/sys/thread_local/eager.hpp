// EagerStorage: a thread-local whose value exists from the thread's start
// (it is constant-initialised) and is dropped at thread exit.
//
//   0  alive: the value is there and its destructor is registered
//   1  not yet registered: the value is there, nobody will drop it yet
//   2  destroyed: the value was dropped at thread exit
//
// The destructor is registered on first access, so a thread that never
// touches the variable pays nothing at its exit. `Raw` is the value's
// trivially destructible form (a thread_local with a destructor of its own
// would make the C++ runtime register one for every thread); `Drop` releases
// what it owns.
//
//   constinit thread_local EagerStorage<Node*, &release_list> HEAD{nullptr};
//   if (Node** head = HEAD.get()) ...      // null once destroyed
#pragma once

#include <type_traits>

#include "vorx/core/base/traits.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/std/sys/thread_local/destructors.hpp"
#include "vorx/std/sys/thread_local/drop_guard.hpp"

namespace vorx::sys::thread_local_::native {

template <class Raw, void (*Drop)(Raw*)>
class EagerStorage {
  static_assert(core::traits::is_trivially_destructible<Raw>, "the C++ runtime would register its own destructor");

 public:
  static constexpr u8 ALIVE = 0;
  static constexpr u8 INITIAL = 1;
  static constexpr u8 DESTROYED = 2;

  explicit constexpr EagerStorage(Raw value) noexcept : value_(value), state_(INITIAL) {}

  // The value, or null once it was destroyed.
  Raw* get() {
    if (state_ == ALIVE) [[likely]]
      return &value_;
    return get_slow();
  }

  u8 state() const noexcept { return state_; }

 private:
  Raw* get_slow() {
    if (state_ == DESTROYED) return nullptr;
    destructors::register_destructor(this, &destroy);
    state_ = ALIVE;
    return &value_;
  }

  // The state changes first: a use of the variable from inside the drop
  // sees it destroyed.
  static void destroy(void* self) {
    auto* storage = static_cast<EagerStorage*>(self);
    storage->state_ = DESTROYED;
    drop_or_abort<Raw, Drop>(&storage->value_);
  }

  Raw value_;
  u8 state_;
};

}  // namespace vorx::sys::thread_local_::native
