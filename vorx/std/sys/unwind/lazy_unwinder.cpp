// The platform unwinder, bound the first time it is needed.
//
// Loading the shared unwinder (libgcc_s) with every program costs more
// start-up time than the rest of the library, yet only a panic or a landing
// pad ever calls it. The shared library therefore carries private stand-ins
// for the unwinder functions it uses; the first call opens libgcc_s.so.1
// and binds the real function. dlopen hands back the copy that is already
// loaded when there is one, so every runtime in the process still unwinds
// through a single unwinder.
//
// Only the shared library is built with this file; the static test archive
// links the unwinder directly.
#include <dlfcn.h>
#include <unwind.h>

#include "vorx/core/sync/atomic.hpp"
#include "vorx/std/sys/pal/unix/fatal.hpp"

namespace {

using vorx::core::sync::Atomic;
using vorx::core::sync::MemoryOrder;
using vorx::sys::pal::unix::fatal_runtime_error;

void* unwinder_library() {
  static Atomic<void*> handle{nullptr};
  void* h = handle.load(MemoryOrder::acquire);
  if (h == nullptr) {
    // Racing first calls each take a reference on the same library, which
    // is never closed; any of the handles serves.
    h = dlopen("libgcc_s.so.1", RTLD_NOW | RTLD_GLOBAL);
    if (h == nullptr) fatal_runtime_error("cannot load the platform unwinder libgcc_s.so.1");
    handle.store(h, MemoryOrder::release);
  }
  return h;
}

void* bind(const char* name) {
  void* f = dlsym(unwinder_library(), name);
  if (f == nullptr) fatal_runtime_error("the platform unwinder lacks a function the runtime needs");
  return f;
}

}  // namespace

// The stand-ins keep the default visibility that <unwind.h> declares them
// with: a sanitizer intercepts _Unwind_RaiseException by its dynamic symbol
// (to unpoison the stack a raise abandons), which a hidden definition would
// bypass. They forward to the one platform unwinder, whoever binds to them.
#define VORX_UNWINDER_FUNCTION(ret, name, params, args) \
  extern "C" ret name params {                          \
    using Fn = ret(*) params;                           \
    static Atomic<Fn> bound{nullptr};                   \
    Fn f = bound.load(MemoryOrder::acquire);            \
    if (f == nullptr) {                                 \
      f = reinterpret_cast<Fn>(bind(#name));            \
      bound.store(f, MemoryOrder::release);             \
    }                                                   \
    return f args;                                      \
  }
#include "vorx/std/sys/unwind/unwinder_functions.def"
#undef VORX_UNWINDER_FUNCTION
