/*
 * Starts, names, joins and detaches POSIX threads, and finds the smallest and the default stack
 * size. Creating a thread builds an attribute object, raises the requested stack to the minimum,
 * sets it and then calls pthread_create; the resulting handle is later joined or detached. The
 * minimum comes from a C library function whose looked-up address is kept in one atomic shared by
 * the whole process. Failures end in a returned error, a panic or silence, depending on the call.
 */
#include "vorx/std/sys/thread/native_thread.hpp"

#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <pthread.h>
#include <string.h>
#include <unistd.h>

#include <type_traits>

#include "vorx/core/fmt/compile/format_args.hpp"
#include "vorx/core/io/messages.hpp"
#include "vorx/core/panicking/panicking.hpp"
#include "vorx/core/sync/atomic.hpp"
#include "vorx/std/sys/pal/unix/cvt.hpp"

namespace vorx::sys::thread {

static_assert(std::is_same_v<ThreadHandle, pthread_t>, "ThreadHandle holds a pthread_t as it is");

using core::sync::Atomic;
using core::sync::MemoryOrder;

namespace {

using pal::unix::cvt_nz;
using MinStackFn = usize (*)(const pthread_attr_t*);

// The looked-up address of __pthread_get_minstack: not looked up yet, known
// to be missing, or the function.
constexpr uintptr_t NOT_LOOKED_UP = 0;
// One word holds both the state of the lookup and its result, so a reader never sees one without
// the other. No function lies at address 0 or 1, which frees both values as marks.
constexpr uintptr_t MISSING = 1;
constinit Atomic<uintptr_t> MIN_STACK_FN{NOT_LOOKED_UP};

[[noreturn]] VORX_COLD void assertion_failed(const char* what, const core::panicking::Location& location) {
  core::panicking::panic(Str::from_cstr(what), location);
}

// An attribute object, destroyed on every way out, unwinding included.
class Attributes {
 public:
  Attributes() {
    if (cvt_nz("pthread_attr_init", [&] { return ::pthread_attr_init(&attr_); }).is_err())
      assertion_failed("assertion failed: pthread_attr_init(attr) == 0", core::panicking::Location::caller());
  }
  // Destructors are noexcept by default; without noexcept(false) the panic below would terminate
  // instead of unwinding.
  ~Attributes() noexcept(false) {
    if (cvt_nz("pthread_attr_destroy", [&] { return ::pthread_attr_destroy(&attr_); }).is_err())
      assertion_failed("assertion failed: pthread_attr_destroy(attr) == 0", core::panicking::Location::caller());
  }
  Attributes(const Attributes&) = delete;
  Attributes& operator=(const Attributes&) = delete;
  pthread_attr_t* get() noexcept { return &attr_; }

 private:
  pthread_attr_t attr_;
};

core::io::Result<void> set_stack_size(pthread_attr_t* attr, usize size) {
  return cvt_nz("pthread_attr_setstacksize", [&] { return ::pthread_attr_setstacksize(attr, size); });
}

// Needs a failed result, as it reads the error.
bool is_einval(const core::io::Result<void>& r) { return r.error().raw_os_error() == core::Some(EINVAL); }

usize page_size() { return static_cast<usize>(::sysconf(_SC_PAGESIZE)); }

}  // namespace

usize min_stack_size(const pthread_attr_t* attr) {
  // Threads racing here may each do the lookup, but they store the same answer, so no lock is
  // needed.
  uintptr_t fn = MIN_STACK_FN.load(MemoryOrder::acquire);
  if (fn == NOT_LOOKED_UP) {
    void* found = ::dlsym(RTLD_DEFAULT, "__pthread_get_minstack");
    fn = found == nullptr ? MISSING : reinterpret_cast<uintptr_t>(found);
    MIN_STACK_FN.store(fn, MemoryOrder::release);
  }
  if (fn == MISSING) return PTHREAD_STACK_MIN;
  return reinterpret_cast<MinStackFn>(fn)(attr);
}

core::Option<usize> default_stack_size() noexcept {
  pthread_attr_t attr;
  // This call fills in the attribute object itself, so no pthread_attr_init comes first, and after
  // a failure there is nothing to destroy.
  if (cvt_nz("pthread_getattr_default_np", [&] { return ::pthread_getattr_default_np(&attr); }).is_err())
    return core::None;
  usize found = 0;
  const bool known = ::pthread_attr_getstacksize(&attr, &found) == 0 && found != 0;
  (void)::pthread_attr_destroy(&attr);
  if (!known) return core::None;
  return core::Some(found);
}

namespace {
// The kernel keeps 16 bytes of a thread's name, its terminator included.
constexpr usize OS_NAME_BUFFER = 16;
}  // namespace

void set_current_name(Str name) noexcept {
  char buffer[OS_NAME_BUFFER] = {};
  // Leaves the last byte zero as the terminator: a 20-byte name copies 15 bytes, a 3-byte one
  // copies 3.
  const usize n = name.size() < OS_NAME_BUFFER - 1 ? name.size() : OS_NAME_BUFFER - 1;
  ::memcpy(buffer, name.data(), n);
  (void)cvt_nz("pthread_setname_np", [&] { return ::pthread_setname_np(::pthread_self(), buffer); });
}

core::io::Result<NativeThread> NativeThread::create(usize stack, void* (*start)(void*), void* arg) {
  Attributes attr;
  const usize min = min_stack_size(attr.get());
  usize size = stack > min ? stack : min;

  core::io::Result<void> set = set_stack_size(attr.get(), size);
  if (set.is_err()) {
    // Only EINVAL may be cured by another size; other errors panic.
    if (!is_einval(set))
      assertion_failed("assertion failed: pthread_attr_setstacksize(attr, size) == 0",
                       core::panicking::Location::caller());
    // Some C libraries want whole pages: round up once and try again.
    const usize page = page_size();
    // Works because a page size is a power of two: with 4096-byte pages, 20000 becomes 24095 and
    // then 20480.
    size = (size + page - 1) & ~(page - 1);
    if (set_stack_size(attr.get(), size).is_err())
      return core::Err(core::io::Error(core::io::messages::INVALID_STACK_SIZE));
  }

  pthread_t id;
  VORX_TRY(cvt_nz("pthread_create", [&] { return ::pthread_create(&id, attr.get(), start, arg); }));
  return core::Ok(NativeThread(id));
}

void NativeThread::join() && {
  // Cleared first, so that the destructor does not detach the thread as well, even when the panic
  // below unwinds.
  owned_ = false;
  core::io::Result<void> r = cvt_nz("pthread_join", [&] { return ::pthread_join(id_, nullptr); });
  if (r.is_err())
    core::panicking::panic_fmt(vorx::format_args<"failed to join thread: {}">(r.error()),
                               core::panicking::Location::caller());
}

void NativeThread::detach(ThreadHandle id) noexcept {
  (void)cvt_nz("pthread_detach", [&] { return ::pthread_detach(id); });
}

}  // namespace vorx::sys::thread
