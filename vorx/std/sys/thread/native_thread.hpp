// NativeThread: the operating-system thread behind a spawned thread, one
// pthread_t (held as ThreadHandle).
//
// It owns the right to join: join() consumes it, and a handle released
// without joining detaches the thread, so each thread is joined or detached
// exactly once.
#pragma once

#include <utility>

#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/io/error.hpp"
#include "vorx/core/option/option.hpp"
#include "vorx/core/str/str.hpp"

// The C library's thread attributes, named by the exported min_stack_size.
union pthread_attr_t;

namespace vorx::sys::thread {

// The C library's pthread_t, as the type it is on this platform
// (native_thread.cpp checks that they are the same).
using ThreadHandle = unsigned long;

class NativeThread {
 public:
  // Starts a thread running start(arg) with a stack of at least `stack`
  // bytes (raised to the C library's minimum). On failure no thread runs and
  // `arg` stays the caller's: a stack size rejected even after rounding to
  // whole pages is "invalid stack size" (InvalidInput), a failed
  // pthread_create its own error code.
  VORX_API static core::io::Result<NativeThread> create(usize stack, void* (*start)(void*), void* arg);

  NativeThread(NativeThread&& other) noexcept : id_(other.id_), owned_(std::exchange(other.owned_, false)) {}
  NativeThread& operator=(NativeThread&& other) noexcept {
    if (this != &other) {
      release();
      id_ = other.id_;
      owned_ = std::exchange(other.owned_, false);
    }
    return *this;
  }
  ~NativeThread() { release(); }

  // Waits for the thread to end. Panics with "failed to join thread: " and
  // the OS error when the C library refuses.
  VORX_API void join() &&;

  ThreadHandle id() const noexcept { return id_; }

 private:
  explicit NativeThread(ThreadHandle id) noexcept : id_(id), owned_(true) {}
  void release() noexcept {
    if (std::exchange(owned_, false)) detach(id_);
  }
  VORX_API static void detach(ThreadHandle id) noexcept;

  ThreadHandle id_;
  bool owned_;
};

// The smallest stack the C library accepts for a thread: its
// __pthread_get_minstack when it has one (looked up once per process), else
// PTHREAD_STACK_MIN.
VORX_API usize min_stack_size(const pthread_attr_t* attr);

// The stack size the C library gives a new thread by default (the call
// named "pthread_getattr_default_np"); None when it does not say.
core::Option<usize> default_stack_size() noexcept;

// Names the calling thread for the kernel ("pthread_setname_np"), which
// keeps 15 bytes of it: a longer name is cut. Nothing is allocated, and a
// failure is ignored (the name is only a debugging aid).
void set_current_name(Str name) noexcept;

}  // namespace vorx::sys::thread
