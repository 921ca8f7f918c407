// Raising: the payload goes to the heap, into an exception object, and the
// platform unwinder takes it from there.
#include <unwind.h>

#include "vorx/alloc/alloc/global.hpp"
#include "vorx/core/fmt/decimal.hpp"
#include "vorx/panic_unwind/bridge.hpp"
#include "vorx/panic_unwind/exception.hpp"
#include "vorx/std/sys/pal/unix/fatal.hpp"

namespace vorx::panic_unwind {

// Only its address matters; it lives in read-only data of this copy.
const u8 kCanary = 0;

}  // namespace vorx::panic_unwind

namespace __vorxc {

using vorx::panic_unwind::Exception;

vorx::u32 __vorx_start_panic(vorx::core::panicking::PanicPayload payload) {
  const vorx::core::RawAny cause = payload.take_box();
  void* memory = vorx::alloc::alloc::allocate_or_abort(vorx::alloc::alloc::Layout::of<Exception>());
  auto* exception = static_cast<Exception*>(memory);
  exception->header.exception_class = vorx::panic_unwind::kExceptionClass;
  exception->header.exception_cleanup = &vorx::panic_unwind::imp::panic::exception_cleanup;
  exception->header.private_1 = 0;
  exception->header.private_2 = 0;
  exception->canary = &vorx::panic_unwind::kCanary;
  exception->cause = cause;
  return static_cast<vorx::u32>(_Unwind_RaiseException(&exception->header));
}

void vorx_panic(vorx::core::panicking::PanicPayload payload) {
  const vorx::u32 code = __vorx_start_panic(payload);
  // "failed to initiate panic, error {code}", assembled on the stack: this
  // path allocates nothing.
  constexpr vorx::Str kPrefix = "failed to initiate panic, error ";
  char line[64];
  char digits[vorx::core::fmt::kMaxU64Digits];
  const vorx::Str number = vorx::core::fmt::decimal_digits(code, digits + sizeof digits);
  __builtin_memcpy(line, kPrefix.data(), kPrefix.size());
  __builtin_memcpy(line + kPrefix.size(), number.data(), number.size());
  vorx::sys::pal::unix::fatal_runtime_error(vorx::Str(line, kPrefix.size() + number.size()));
}

}  // namespace __vorxc
