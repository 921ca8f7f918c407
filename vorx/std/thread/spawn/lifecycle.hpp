// The library side of spawning: the start record a new thread receives and
// the native creation around it.
//
// The spawn front end (spawn.hpp, compiled into the program) builds the new
// thread's handle and a start callable that does all the program-visible
// work (spawn hooks, the program's callable, its panic, the result); this
// part starts the OS thread, installs the handle as the thread's current
// thread, records its OS id and name, runs the callable and cleans up.
#pragma once

#include "vorx/alloc/boxed/box_fn.hpp"
#include "vorx/core/base/export.hpp"
#include "vorx/core/base/types.hpp"
#include "vorx/core/io/error.hpp"
#include "vorx/std/sys/thread/native_thread.hpp"
#include "vorx/std/thread/thread.hpp"

namespace vorx::thread::lifecycle {

// The record handed to the new thread: its handle (one count) and its start
// callable. The new thread owns it from its start; if creation fails, the
// creating call releases it, the callable unrun.
struct ThreadInit {
  Thread handle;
  alloc::BoxFnOnce<void()> start;
};

// Starts a thread that runs `start` with `handle` as its current thread and
// a stack of at least `stack` bytes. On failure the callable is released
// unrun and the error returned.
VORX_API core::io::Result<sys::thread::NativeThread> spawn_native(usize stack, Thread handle,
                                                                   alloc::BoxFnOnce<void()> start);

// The default stack size of a spawned thread, cached by the front end
// (0 until first use).
extern VORX_API core::sync::Atomic<usize> MIN;

// The stack size a thread gets when its builder names none: the C library's
// own default for new threads (what a thread of the C or C++ libraries
// gets, normally the stack limit of the process), or FALLBACK_STACK_SIZE
// when it cannot say. Looked up once and kept in MIN.
VORX_API usize default_stack_size();
inline constexpr usize FALLBACK_STACK_SIZE = usize{2} << 20;

}  // namespace vorx::thread::lifecycle
