// The panic hook registry: which callable reports a panic.
//
// HOOK is a reader-writer lock (never poisoned) over one slot. An empty slot
// means the default hook; otherwise the slot owns a callable. Panicking
// threads run the hook under the read lock, concurrently; set_hook and
// take_hook take the write lock and so wait for running hooks.
//
// C++ programs use vorx::panic::set_hook / take_hook (std/panic/hook.hpp),
// which box any callable.
#pragma once

#include <type_traits>
#include <utility>

#include "vorx/alloc/boxed/box.hpp"
#include "vorx/core/base/export.hpp"
#include "vorx/core/dyn/dyn.hpp"
#include "vorx/std/panic/panic_hook_info.hpp"
#include "vorx/std/sync/nonpoison/rwlock.hpp"

namespace vorx::panicking {

// The operation table of a hook callable.
struct HookTable {
  core::DynHeader header;
  void (*call)(const void* self, const panic::PanicHookInfo& info);
};

namespace internal {
template <class F>
void call_hook(const void* self, const panic::PanicHookInfo& info) {
  (*static_cast<const F*>(self))(info);
}
}  // namespace internal

template <class F>
inline constexpr HookTable hook_table_for{core::dyn_header<F>(), &internal::call_hook<F>};

// An owned hook callable. It may be called from several panicking threads
// at once, so the callable must be safe for that.
class BoxedHook {
 public:
  template <class F>
    requires std::is_invocable_v<const std::decay_t<F>&, const panic::PanicHookInfo&>
  static BoxedHook make(F&& f) {
    using T = std::decay_t<F>;
    return BoxedHook(alloc::DynBox<HookTable>::make(T(std::forward<F>(f)), &hook_table_for<T>));
  }
  static BoxedHook from_raw(void* data, const HookTable* table) noexcept {
    return BoxedHook(alloc::DynBox<HookTable>::from_raw(data, table));
  }

  BoxedHook(BoxedHook&&) noexcept = default;
  BoxedHook& operator=(BoxedHook&&) noexcept = default;

  void operator()(const panic::PanicHookInfo& info) const { box_.table()->call(box_.data(), info); }

  void* data() const noexcept { return box_.data(); }
  const HookTable* table() const noexcept { return box_.table(); }
  void* into_raw() && noexcept { return std::move(box_).into_raw(); }

 private:
  explicit BoxedHook(alloc::DynBox<HookTable> box) noexcept : box_(std::move(box)) {}
  alloc::DynBox<HookTable> box_;
};

// The slot: a hook in raw form, or empty (null table) for the default hook.
// Raw so that the registry is trivially destructible and outlives every
// thread that might still panic while the process exits.
struct Hook {
  void* data;
  const HookTable* table;
  bool is_default() const noexcept { return table == nullptr; }
};

extern VORX_API sync::nonpoison::RwLock<Hook> HOOK;

// Installs `hook`; the previous one is released after the lock is.
// Panics with "cannot modify the panic hook from a panicking thread" during
// a panic of this thread.
VORX_API void set_hook(BoxedHook hook);
// Restores the default hook and returns the previous one (a boxed default
// hook if there was none). Panics like set_hook.
VORX_API BoxedHook take_hook();

// The hook used while the slot is empty: writes the panic report (see
// default_hook.cpp) to standard error.
VORX_API void default_hook(const panic::PanicHookInfo& info);

}  // namespace vorx::panicking
