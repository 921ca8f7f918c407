#include "vorx/std/panic/hook_registry.hpp"

#include "vorx/core/panicking/panicking.hpp"
#include "vorx/std/panicking/panic_count.hpp"

namespace vorx::panicking {

constinit sync::nonpoison::RwLock<Hook> HOOK{Hook{nullptr, nullptr}};

namespace {

struct DefaultHook {
  void operator()(const panic::PanicHookInfo& info) const { default_hook(info); }
};

void refuse_while_panicking() {
  if (thread::panicking())
    core::panicking::panic("cannot modify the panic hook from a panicking thread",
                           core::panicking::Location::caller());
}

// Swaps `next` into the slot under the write lock and returns what was
// there.
Hook exchange(Hook next) {
  auto slot = HOOK.write();
  const Hook previous = *slot;
  *slot = next;
  return previous;
}

}  // namespace

void set_hook(BoxedHook hook) {
  refuse_while_panicking();
  const HookTable* table = hook.table();
  const Hook previous = exchange(Hook{std::move(hook).into_raw(), table});
  // Released outside the lock: a destructor of the old hook may itself panic
  // or take a while.
  if (!previous.is_default()) BoxedHook::from_raw(previous.data, previous.table);
}

BoxedHook take_hook() {
  refuse_while_panicking();
  const Hook previous = exchange(Hook{nullptr, nullptr});
  if (previous.is_default()) return BoxedHook::make(DefaultHook{});
  return BoxedHook::from_raw(previous.data, previous.table);
}

}  // namespace vorx::panicking
