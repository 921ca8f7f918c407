// Spawn hooks: callables registered in a thread that run at the start of
// every thread it spawns, and that the spawned threads inherit.
//
//   vorx::thread::add_spawn_hook([](const vorx::thread::Thread& child) {
//     auto tag = make_tag(child);          // runs in the spawning thread
//     return [tag] { install_tag(tag); };  // runs first thing in the child
//   });
//
// A thread's hooks form a list of shared, immutable nodes, newest first;
// a child starts with its parent's list, and adding a hook puts a new node in
// front of the thread's own list only. Lists of different threads share
// their tails, so nothing is copied at a spawn.
#pragma once

#include <type_traits>
#include <utility>

#include "vorx/alloc/boxed/box_fn.hpp"
#include "vorx/alloc/vec/vec.hpp"
#include "vorx/core/base/export.hpp"
#include "vorx/core/panicking/location.hpp"
#include "vorx/core/sync/atomic.hpp"
#include "vorx/std/thread/thread.hpp"

namespace vorx::thread::spawnhook {

// What a hook returns for the child to run.
using ChildCallable = alloc::BoxFnOnce<void()>;
// A hook: called in the spawning thread with the child's handle.
using Hook = alloc::BoxFn<ChildCallable(const Thread&)>;

// One node of a list: counted, immutable once linked.
struct SpawnHook {
  core::sync::Atomic<usize> refs;
  Hook hook;
  SpawnHook* next;  // holds one count of the next node
};

// Drops one count of `first`, and of each following node whose last count
// that was. Iterative: a long list does not deepen the stack.
VORX_API void release(SpawnHook* first);

// A thread's list of hooks: one shared count of its first node, or empty.
class SpawnHooks {
 public:
  constexpr SpawnHooks() noexcept : first_(nullptr) {}
  // Takes over one count of `first`.
  static SpawnHooks adopt(SpawnHook* first) noexcept { return SpawnHooks(first); }
  // A new count of `first`.
  static SpawnHooks share(SpawnHook* first) noexcept {
    if (first != nullptr) first->refs.fetch_add(1, core::sync::MemoryOrder::relaxed);
    return SpawnHooks(first);
  }
  SpawnHooks(SpawnHooks&& other) noexcept : first_(std::exchange(other.first_, nullptr)) {}
  SpawnHooks& operator=(SpawnHooks other) {
    std::swap(first_, other.first_);
    return *this;
  }
  ~SpawnHooks() noexcept(false) { release(first_); }

  SpawnHook* first() const noexcept { return first_; }
  SpawnHook* into_raw() && noexcept { return std::exchange(first_, nullptr); }

 private:
  explicit SpawnHooks(SpawnHook* first) noexcept : first_(first) {}
  SpawnHook* first_;
};

// What the spawning thread prepares for its child: the callables its hooks
// returned, in list order, and the list the child inherits.
struct ChildSpawnHooks {
  alloc::Vec<ChildCallable> to_run;
  SpawnHooks hooks;

  // In the child, before its own callable: makes `hooks` the child's list,
  // then runs each callable once, in order.
  VORX_API void inherit_and_run() &&;
};

// In the spawning thread: calls each of the thread's hooks with the child's
// handle. A thread whose hook list was already destroyed (it is exiting)
// passes nothing on.
VORX_API ChildSpawnHooks run_spawn_hooks(const Thread& thread);

// Puts `hook` in front of the calling thread's list.
VORX_API void add_spawn_hook_boxed(Hook hook, const core::panicking::Location& location);

}  // namespace vorx::thread::spawnhook

namespace vorx::thread {

// Registers `hook` for every thread the calling thread spawns from now on,
// and for the threads those spawn in turn. hook(const Thread& child) runs in
// the spawning thread and returns a callable without arguments, which runs in
// the child before the child's own callable. Hooks of one list may run in
// several threads at once.
template <class H>
  requires std::is_invocable_v<const H&, const Thread&>
void add_spawn_hook(H hook, core::panicking::Location location = core::panicking::Location::caller()) {
  spawnhook::add_spawn_hook_boxed(spawnhook::Hook::make([hook = std::move(hook)](const Thread& child) {
                                    return spawnhook::ChildCallable::make(hook(child));
                                  }),
                                  location);
}

}  // namespace vorx::thread
