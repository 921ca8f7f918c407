// The stack overflow guard: a thread that runs into the guard area below its
// stack gets a report naming it instead of a bare segmentation fault.
//
//   thread 'worker' (12345) has overflowed its stack
//   fatal runtime error: stack overflow, aborting
//
// init() installs the SIGSEGV and SIGBUS handler at start-up, unless the
// program already installed its own for that signal. Each thread then gets
// an alternate signal stack (the handler cannot run on the stack that just
// overflowed) and records its guard range with make_handler; releasing the
// Handler at thread exit removes both. Every other fault is handed back to
// the default action, so it ends the process as if no handler were there.
#pragma once

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/str/str.hpp"
#include "vorx/core/sync/atomic.hpp"

namespace vorx::sys::pal::unix::stack_overflow {

using core::sync::Atomic;
using core::sync::MemoryOrder;

// Set when init() installed the handler for at least one signal.
extern Atomic<bool> ALTSTACK_WANTED;
// The page size, from start-up on.
extern Atomic<usize> CACHED_PAGE_SIZE;

// The per-thread part: owns the thread's alternate signal stack (or none)
// and its entry in the guard map; releasing it removes both.
class Handler {
 public:
  Handler() noexcept = default;
  Handler(Handler&& o) noexcept : data_(o.data_), armed_(o.armed_) {
    o.data_ = nullptr;
    o.armed_ = false;
  }
  Handler(const Handler&) = delete;
  Handler& operator=(const Handler&) = delete;
  // Can panic (a broken map lock is an internal error), so not noexcept.
  VORX_API ~Handler() noexcept(false);

  // The usable base of the alternate stack this thread got, or null.
  void* stack() const noexcept { return data_; }

  // Gives the stack and the map entry up for the life of the thread (the
  // main thread's are never released).
  void forget() noexcept {
    data_ = nullptr;
    armed_ = false;
  }

  // The stack as a plain pointer, for a start routine that keeps the
  // handler in a C-shaped record; `from_raw` makes the Handler again, on the
  // same thread.
  void* into_raw() && noexcept {
    void* p = data_;
    forget();
    return p;
  }
  static Handler from_raw(void* stack) noexcept {
    Handler h(stack);
    h.armed_ = ALTSTACK_WANTED.load(MemoryOrder::acquire);
    return h;
  }

 private:
  friend VORX_API Handler make_handler(bool main_thread, Option<Str> thread_name);
  explicit Handler(void* data) noexcept : data_(data), armed_(true) {}
  void* data_ = nullptr;
  bool armed_ = false;
};

// Start-up installation; called once by the runtime start-up on the main
// thread.
VORX_API void init();

// The calling thread's set-up: records its guard range and name (for a
// spawned thread; the report names it) and gives it an alternate signal
// stack unless it has one. Does nothing when init() installed no handler.
VORX_API Handler make_handler(bool main_thread, Option<Str> thread_name);

// The size of the alternate signal stacks: at least 16 KiB, more when the
// kernel's signal frame needs it.
VORX_API usize sigstack_size() noexcept;

}  // namespace vorx::sys::pal::unix::stack_overflow
