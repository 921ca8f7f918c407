// The test seam of the system-call convention (cvt.hpp).
//
// A test names a call and an errno; the next `times` calls of that name fail
// with it before reaching the kernel. Faults are process-wide and meant for
// tests that install them, run the code under test and clear them again:
//
//   sys::pal::unix::fault::ScopedFault f("statx", ENOSYS);
//   // ... code that must fall back when statx is missing ...
//
// The fast path is one relaxed load of a flag that is false unless a fault is
// installed.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/sync/atomic.hpp"

namespace vorx::sys::pal::unix::fault {

// True while at least one fault is installed.
extern core::sync::Atomic<bool> ACTIVE;

// The errno the named call must fail with now, consuming one use of its
// fault; None when it has none. Called only while ACTIVE is set.
VORX_API core::Option<i32> take(const char* name) noexcept;

// The errno the named call must fail with, if a test installed one.
inline core::Option<i32> injected(const char* name) noexcept {
  if (__builtin_expect(!ACTIVE.load(core::sync::MemoryOrder::relaxed), 1)) return core::None;
  return take(name);
}

// Every use of the named call fails with `code`, the next `times` of them
// (until cleared when `times` is UNLIMITED). Installing a name again replaces
// its fault. At most a handful of names at once (MAX_FAULTS).
inline constexpr u32 UNLIMITED = 0xFFFFFFFF;
inline constexpr usize MAX_FAULTS = 8;
VORX_API void install(const char* name, i32 code, u32 times = UNLIMITED) noexcept;

// Removes the named call's fault.
VORX_API void remove(const char* name) noexcept;

// Removes every fault.
VORX_API void clear() noexcept;

// How many times the named call has failed by injection since it was
// installed.
VORX_API u32 injected_count(const char* name) noexcept;

// Installs a fault for the life of a scope.
class ScopedFault {
 public:
  ScopedFault(const char* name, i32 code, u32 times = UNLIMITED) noexcept : name_(name) {
    install(name, code, times);
  }
  ~ScopedFault() { remove(name_); }
  ScopedFault(const ScopedFault&) = delete;
  ScopedFault& operator=(const ScopedFault&) = delete;

 private:
  const char* name_;
};

}  // namespace vorx::sys::pal::unix::fault
