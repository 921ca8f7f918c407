// Taking exceptions apart: a catch frame's clean-up, and the callback for
// when another runtime deletes one of ours.
#include <unwind.h>

#include "vorx/alloc/alloc/global.hpp"
#include "vorx/core/panicking/panicking.hpp"
#include "vorx/panic_unwind/bridge.hpp"
#include "vorx/panic_unwind/exception.hpp"
#include "vorx/panic_unwind/try.hpp"
#include "vorx/std/sys/pal/unix/abort.hpp"
#include "vorx/std/sys/pal/unix/fatal.hpp"

namespace vorx::panic_unwind {

namespace {

void free_exception(Exception* exception) {
  __vorxc::__vorx_dealloc(exception, sizeof(Exception), alignof(Exception));
}

// Runs the payload's destructor; a destructor that panics cannot unwind
// into the unwinder that called us.
void release_cause(core::RawAny cause) {
  const core::DynHeader& header = cause.table->header;
  if (header.release != nullptr) {
    auto body = [](void* data) {
      auto* raw = static_cast<core::RawAny*>(data);
      raw->table->header.release(raw->data);
    };
    auto on_catch = [](void*, void*) { core::panicking::panic_cannot_unwind(); };
    __vorxc::__vorx_try(body, &cause, on_catch);
  }
  __vorxc::__vorx_dealloc(cause.data, header.size, header.align);
}

}  // namespace

namespace internal {

void exception_cleanup(_Unwind_Reason_Code, _Unwind_Exception* header) {
  auto* exception = reinterpret_cast<Exception*>(header);
  release_cause(exception->cause);
  free_exception(exception);
  __vorxc::__vorx_drop_panic();
}

}  // namespace internal

}  // namespace vorx::panic_unwind

namespace __vorxc {

using vorx::panic_unwind::Exception;

vorx::core::RawAny __vorx_panic_cleanup(void* pointer) {
  auto* header = static_cast<_Unwind_Exception*>(pointer);
  if (!vorx::panic_unwind::is_own_class(header)) {
    _Unwind_DeleteException(header);
    __vorx_foreign_exception();
  }
  auto* exception = reinterpret_cast<Exception*>(header);
  // Same class, other canary: raised by another copy of this runtime, whose
  // allocator and payload tables are not ours to use.
  if (exception->canary != &vorx::panic_unwind::CANARY) __vorx_foreign_exception();
  const vorx::core::RawAny cause = exception->cause;
  __vorx_dealloc(exception, sizeof(Exception), alignof(Exception));
  return cause;
}

void __vorx_drop_panic() {
  vorx::sys::pal::unix::fatal_runtime_error("Vorx panics must be rethrown");
}

void __vorx_foreign_exception() {
  vorx::sys::pal::unix::fatal_runtime_error("Vorx cannot catch foreign exceptions");
}

void __vorx_abort() { vorx::sys::pal::unix::abort_internal(); }

}  // namespace __vorxc
