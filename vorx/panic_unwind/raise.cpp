// Raising: the payload goes to the heap, into an exception object, and the
// platform unwinder takes it from there.
#include <unwind.h>

#include "vorx/alloc/alloc/global.hpp"
#include "vorx/core/fmt/decimal.hpp"
#include "vorx/panic_unwind/bridge.hpp"
#include "vorx/panic_unwind/exception.hpp"
#include "vorx/panic_unwind/raise.hpp"
#include "vorx/std/sys/pal/unix/fatal.hpp"

namespace vorx::panic_unwind {

// Only its address matters; it lives in read-only data of this copy.
const u8 CANARY = 0;

_Unwind_Exception* new_exception(core::panicking::PanicPayload payload) {
  const core::RawAny cause = payload.take_box();
  void* memory = alloc::alloc::allocate_or_abort(alloc::alloc::Layout::of<Exception>());
  auto* exception = static_cast<Exception*>(memory);
  exception->header.exception_class = EXCEPTION_CLASS;
  exception->header.exception_cleanup = &internal::exception_cleanup;
  exception->header.private_1 = 0;
  exception->header.private_2 = 0;
  exception->canary = &CANARY;
  exception->cause = cause;
  return &exception->header;
}

void failed_to_initiate(u32 code) {
  // "failed to initiate panic, error {code}", assembled on the stack: this
  // path allocates nothing.
  constexpr Str PREFIX = "failed to initiate panic, error ";
  char line[64];
  char digits[core::fmt::MAX_U64_DIGITS];
  const Str number = core::fmt::decimal_digits(code, digits + sizeof digits);
  __builtin_memcpy(line, PREFIX.data(), PREFIX.size());
  __builtin_memcpy(line + PREFIX.size(), number.data(), number.size());
  sys::pal::unix::fatal_runtime_error(Str(line, PREFIX.size() + number.size()));
}

}  // namespace vorx::panic_unwind

namespace __vorxc {

vorx::u32 __vorx_start_panic(vorx::core::panicking::PanicPayload payload) {
  return static_cast<vorx::u32>(_Unwind_RaiseException(vorx::panic_unwind::new_exception(payload)));
}

void vorx_panic(vorx::core::panicking::PanicPayload payload) {
  vorx::panic_unwind::failed_to_initiate(__vorx_start_panic(payload));
}

}  // namespace __vorxc
