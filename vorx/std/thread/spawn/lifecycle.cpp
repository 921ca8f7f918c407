#include "vorx/std/thread/spawn/lifecycle.hpp"

#include "vorx/alloc/boxed/box.hpp"
#include "vorx/core/panicking/panicking.hpp"
#include "vorx/panic_unwind/try.hpp"
#include "vorx/std/panicking/catch_unwind.hpp"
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
  size = sys::thread::default_stack_size().unwrap_or(FALLBACK_STACK_SIZE);
  MIN.store(size, MemoryOrder::relaxed);
  return size;
}

namespace {

// Names the OS thread after its handle: its own name, or "main" for the
// unnamed main thread.
void set_os_name(const Thread& thread) {
  const Option<Str> name = thread.name();
  if (name.is_none()) return;
  sys::thread::set_current_name(*name);
}

void cannot_unwind(void*, void* exception) {
  (void)vorx::panicking::catch_unwind::cleanup(exception);
  core::panicking::panic_cannot_unwind();
}

// The handler goes when the thread's callable ends, also when a forced
// unwind (pthread_exit, cancellation) goes through it.
struct OverflowHandlerGuard {
  OverflowHandler handler;
  ~OverflowHandlerGuard() noexcept(false) { drop_overflow_handler(handler); }
};

void run_start(void* data) {
  auto* init = static_cast<ThreadInit*>(data);
  // The handle's own count goes to the current-thread slot.
  current_slot::set_current(init->handle);
  init->handle.set_os_id(sys::pal::unix::gettid());
  set_os_name(init->handle);
  alloc::BoxFnOnce<void()> start = std::move(init->start);
  (void)alloc::Box<ThreadInit>::from_raw(init);  // the record goes, the callable stays

  const OverflowHandlerGuard handler{make_overflow_handler()};
  std::move(start)();
}

// The start routine of every spawned thread; no panic may unwind out of it.
// A forced unwind (pthread_exit, cancellation) is no panic: the trampoline
// lets it through like every catch frame does, and the C library's unwinder
// stops it in its own start frame and ends the thread.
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
