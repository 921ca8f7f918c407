#include "vorx/std/sys/pal/unix/syscall_fault.hpp"

#include <string.h>

#include "vorx/std/sys/pal/unix/os_error.hpp"

namespace vorx::sys::pal::unix::fault {

using core::sync::Atomic;
using core::sync::MemoryOrder;

Atomic<bool> ACTIVE{false};

namespace {

struct Fault {
  const char* name;  // null when the slot is free
  i32 code;
  u32 remaining;
  u32 injected;
};

// A spin lock: the table is touched only by tests, and a futex lock here
// would route its own calls through the seam it guards.
Atomic<bool> table_lock{false};
Fault table[MAX_FAULTS];

class TableLock {
 public:
  TableLock() noexcept {
    while (table_lock.exchange(true, MemoryOrder::acquire)) __builtin_ia32_pause();
  }
  ~TableLock() { table_lock.store(false, MemoryOrder::release); }
};

Fault* find(const char* name) noexcept {
  for (Fault& f : table)
    if (f.name != nullptr && ::strcmp(f.name, name) == 0) return &f;
  return nullptr;
}

void update_active() noexcept {
  bool any = false;
  for (const Fault& f : table) any |= f.name != nullptr && f.remaining > 0;
  ACTIVE.store(any, MemoryOrder::relaxed);
}

}  // namespace

core::Option<i32> take(const char* name) noexcept {
  TableLock lock;
  Fault* f = find(name);
  if (f == nullptr || f->remaining == 0) return core::None;
  if (f->remaining != UNLIMITED) --f->remaining;
  ++f->injected;
  const i32 code = f->code;
  update_active();
  // The injected error decodes and prints as a real one would.
  os::install_os_functions();
  return core::Some(code);
}

void install(const char* name, i32 code, u32 times) noexcept {
  TableLock lock;
  Fault* f = find(name);
  if (f == nullptr) {
    for (Fault& slot : table)
      if (slot.name == nullptr) {
        f = &slot;
        break;
      }
  }
  if (f == nullptr) __builtin_trap();  // more faults at once than a test should need
  *f = Fault{name, code, times, 0};
  update_active();
}

void remove(const char* name) noexcept {
  TableLock lock;
  if (Fault* f = find(name)) *f = Fault{};
  update_active();
}

void clear() noexcept {
  TableLock lock;
  for (Fault& f : table) f = Fault{};
  update_active();
}

u32 injected_count(const char* name) noexcept {
  TableLock lock;
  const Fault* f = find(name);
  return f == nullptr ? 0 : f->injected;
}

}  // namespace vorx::sys::pal::unix::fault
