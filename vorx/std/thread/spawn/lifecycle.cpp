#include "vorx/std/thread/spawn/lifecycle.hpp"

#include <pthread.h>
#include <string.h>

#include "vorx/alloc/boxed/box.hpp"
#include "vorx/core/panicking/panicking.hpp"
#include "vorx/panic_unwind/try.hpp"
#include "vorx/std/panicking/catch_unwind.hpp"
#include "vorx/std/sys/pal/unix/cvt.hpp"
#include "vorx/std/sys/pal/unix/gettid.hpp"
#include "vorx/std/thread/current.hpp"
#include "vorx/std/thread/spawn/overflow_handler.hpp"

namespace vorx::thread::lifecycle {

using core::sync::Atomic;
using core::sync::MemoryOrder;

constinit Atomic<usize> MIN{0};

usize default_stack_size() {
  usize size = MIN.load(MemoryOrder::relaxed);
  if (size != 0) return size;
  size = FALLBACK_STACK_SIZE;
  pthread_attr_t attr;
  if (sys::pal::unix::cvt_nz("pthread_getattr_default_np", [&] { return ::pthread_getattr_default_np(&attr); })
          .is_ok()) {
    usize found = 0;
    if (::pthread_attr_getstacksize(&attr, &found) == 0 && found != 0) size = found;
    (void)::pthread_attr_destroy(&attr);
  }
  MIN.store(size, MemoryOrder::relaxed);
  return size;
}

namespace {

// The kernel keeps 16 bytes of a thread's name, its terminator included.
constexpr usize OS_NAME_BUFFER = 16;

// Names the OS thread after its handle: its own name, or "main" for the
// unnamed main thread. No allocation: a fixed buffer, the name cut to fit.
void set_os_name(const Thread& thread) {
  const Option<Str> name = thread.name();
  if (name.is_none()) return;
  char buffer[OS_NAME_BUFFER] = {};
  const usize n = name->size() < OS_NAME_BUFFER - 1 ? name->size() : OS_NAME_BUFFER - 1;
  ::memcpy(buffer, name->data(), n);
  (void)sys::pal::unix::cvt_nz("pthread_setname_np", [&] { return ::pthread_setname_np(::pthread_self(), buffer); });
}

void cannot_unwind(void*, void* exception) {
  (void)vorx::panicking::catch_unwind::cleanup(exception);
  core::panicking::panic_cannot_unwind();
}

void run_start(void* data) {
  auto* init = static_cast<ThreadInit*>(data);
  // The handle's own count goes to the current-thread slot.
  current_slot::set_current(init->handle);
  init->handle.set_os_id(sys::pal::unix::gettid());
  set_os_name(init->handle);
  alloc::BoxFnOnce<void()> start = std::move(init->start);
  (void)alloc::Box<ThreadInit>::from_raw(init);  // the record goes, the callable stays

  const OverflowHandler handler = make_overflow_handler();
  std::move(start)();
  drop_overflow_handler(handler);
}

// The start routine of every spawned thread; nothing may unwind out of it.
extern "C" void* thread_start(void* data) {
  __vorxc::__vorx_try(&run_start, data, &cannot_unwind);
  return nullptr;
}

}  // namespace

core::io::Result<sys::thread::NativeThread> spawn_native(usize stack, Thread handle,
                                                          alloc::BoxFnOnce<void()> start) {
  alloc::Box<ThreadInit> init = alloc::Box<ThreadInit>::make(ThreadInit{std::move(handle), std::move(start)});
  core::io::Result<sys::thread::NativeThread> native =
      sys::thread::NativeThread::create(stack, &thread_start, init.get());
  // The new thread owns the record now; on failure `init` releases it.
  if (native.is_ok()) (void)std::move(init).into_raw();
  return native;
}

}  // namespace vorx::thread::lifecycle
