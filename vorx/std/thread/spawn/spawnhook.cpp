#include "vorx/std/thread/spawn/spawnhook.hpp"

#include "vorx/alloc/boxed/box.hpp"
#include "vorx/std/sys/thread_local/eager.hpp"
#include "vorx/std/thread/access_error.hpp"

namespace vorx::thread::spawnhook {

namespace {

void drop_list(SpawnHook** first) { release(*first); }

// The calling thread's list (its first node, holding one count).
using SpawnHookStorage = sys::thread_local_::native::EagerStorage<SpawnHook*, &drop_list>;
constinit thread_local SpawnHookStorage SPAWN_HOOKS{nullptr};

// The first capacity of a non-empty vector of child callables.
constexpr usize FIRST_CAPACITY = 4;

// Releases the rest of a list when a hook's destructor unwinds out of release.
struct ReleaseRest {
  SpawnHook* next;
  ~ReleaseRest() noexcept(false) {
    if (next != nullptr) release(next);
  }
};

}  // namespace

void release(SpawnHook* node) {
  while (node != nullptr) {
    if (node->refs.fetch_sub(1, core::sync::MemoryOrder::acq_rel) != 1) return;
    ReleaseRest rest{std::exchange(node->next, nullptr)};
    { (void)alloc::Box<SpawnHook>::from_raw(node); }
    node = std::exchange(rest.next, nullptr);
  }
}

ChildSpawnHooks run_spawn_hooks(const Thread& thread) {
  SpawnHook** slot = SPAWN_HOOKS.get();
  if (slot == nullptr) return ChildSpawnHooks{};
  ChildSpawnHooks child{alloc::Vec<ChildCallable>(), SpawnHooks::share(*slot)};
  for (const SpawnHook* node = child.hooks.first(); node != nullptr; node = node->next) {
    ChildCallable callable = node->hook(thread);
    if (child.to_run.is_empty()) child.to_run.reserve(FIRST_CAPACITY);
    child.to_run.push(std::move(callable));
  }
  return child;
}

void ChildSpawnHooks::inherit_and_run() && {
  // Nothing to inherit into a slot never used: it holds no list already, and
  // leaving it unregistered spares the thread a destructor at its exit.
  if (hooks.first() == nullptr && to_run.is_empty() && SPAWN_HOOKS.state() == SpawnHookStorage::INITIAL) return;
  SpawnHook** slot = SPAWN_HOOKS.get();
  if (slot == nullptr) panic_access_error(core::panicking::Location::caller());
  // What the slot held goes when `old` does.
  const SpawnHooks old = SpawnHooks::adopt(std::exchange(*slot, std::move(hooks).into_raw()));
  alloc::Vec<ChildCallable> callables = std::move(to_run);
  for (ChildCallable& callable : callables) std::move(callable)();
}

void add_spawn_hook_boxed(Hook hook, const core::panicking::Location& location) {
  SpawnHook** slot = SPAWN_HOOKS.get();
  if (slot == nullptr) panic_access_error(location);
  // The slot's count of the old first node moves into the new node's link.
  *slot = alloc::Box<SpawnHook>::make(usize{1}, std::move(hook), *slot).into_raw();
}

}  // namespace vorx::thread::spawnhook
