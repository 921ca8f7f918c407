// The current thread: `current()` gives the calling thread's handle.
//
//   vorx::thread::Thread me = vorx::thread::current();
//
// Each thread keeps its handle in one thread-local word, the current-thread
// slot. A thread spawned by the library finds its handle there from its first
// instruction; any other thread (the main thread, a thread made by another
// library) gets an unnamed one the first time it asks. Once the thread's
// thread-locals are torn down at its exit the slot is destroyed for good:
// `current()` then panics, while `current_or_unnamed()` hands out a fresh
// unnamed handle with the same id.
//
// On a thread that has its handle, `current()` is one thread-local read and
// one atomic increment.
#pragma once

#include <stdint.h>

#include <type_traits>
#include <utility>

#include "vorx/core/base/export.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/str/str.hpp"
#include "vorx/std/thread/id/current_id.hpp"
#include "vorx/std/thread/id/main_thread.hpp"
#include "vorx/std/thread/thread.hpp"

namespace vorx::thread::current_slot {

// The slot's values other than a handle's raw form (which is an address,
// so never one of these).
inline constexpr uintptr_t NONE = 0;          // no handle yet
inline constexpr uintptr_t INITIALIZING = 1;  // the handle is being made
inline constexpr uintptr_t DESTROYED = 2;     // the thread's locals are gone

// The slot: one of the values above, or the raw form of the thread's handle,
// which then owns one count.
extern VORX_API __thread uintptr_t CURRENT __attribute__((tls_model("initial-exec")));

// The cold half of current(): makes the handle (NONE), or fails.
VORX_API VORX_COLD Thread init_current(uintptr_t state);
// The cold half of current_or_unnamed().
VORX_API VORX_COLD Thread init_current_or_unnamed(uintptr_t state);

// Installs `thread` as the calling thread's handle: the first thing a
// spawned thread does. A slot already in use, or an id already given to the
// thread that differs from the handle's, is a fatal runtime error.
VORX_API void set_current(Thread thread);

// Releases the slot's handle and marks the slot destroyed; a slot without a
// handle stays as it is. Called at thread exit.
VORX_API void drop_current();

}  // namespace vorx::thread::current_slot

namespace vorx::thread {

// The calling thread's handle. Panics with "use of std::thread::current() is
// not possible after the thread's local data has been destroyed" when called
// during the thread's final clean-up.
inline Thread current() {
  const uintptr_t slot = current_slot::CURRENT;
  if (slot > current_slot::DESTROYED) [[likely]]
    return Thread::clone_from_raw(reinterpret_cast<const void*>(slot));
  return current_slot::init_current(slot);
}

// As current(), but during the thread's final clean-up a new unnamed handle
// with the thread's id instead of a panic.
inline Thread current_or_unnamed() {
  const uintptr_t slot = current_slot::CURRENT;
  if (slot > current_slot::DESTROYED) [[likely]]
    return Thread::clone_from_raw(reinterpret_cast<const void*>(slot));
  return current_slot::init_current_or_unnamed(slot);
}

// f(name), with the calling thread's name as Thread::name() gives it, without
// making a handle: what a panic report names the thread.
template <class F>
decltype(auto) with_current_name(F&& f) {
  const uintptr_t slot = current_slot::CURRENT;
  if (slot > current_slot::DESTROYED)
    return std::forward<F>(f)(internal::name_of(*reinterpret_cast<const internal::ThreadInner*>(slot)));
  const Option<ThreadId> id = id::get();
  if (id.is_some() && main_thread::is_main(*id)) return std::forward<F>(f)(Option<Str>(Some(Str("main"))));
  return std::forward<F>(f)(Option<Str>(None));
}

}  // namespace vorx::thread
