// The exception object that carries a panic through the platform unwinder.
//
// Layout (64 bytes, alignment 16, allocated through the library allocator):
//
//   0   exception class   "QEL\0VORX" in memory order
//   8   clean-up callback exception_cleanup, for a runtime that deletes it
//   16  private words     two, zero when raised, owned by the unwinder
//   32  canary            address of an object private to this very copy of
//                         the library: an exception of another copy has the
//                         same class but a different canary
//   40  cause             the owned payload (data pointer, table)
//   56  padding
//
// Compiled code only relies on the class and, through __vorx_panic_cleanup,
// on the rest; it never builds one itself.
#pragma once

#include <unwind.h>

#include <cstddef>

#include "vorx/core/dyn/any.hpp"
#include "vorx/core/base/types.hpp"

namespace vorx::panic_unwind {

// "QEL\0VORX" read as a little-endian 64-bit number, as the unwinder passes
// it to personality routines.
inline constexpr u64 EXCEPTION_CLASS = 0x58524f56004c4551ull;

struct alignas(16) Exception {
  _Unwind_Exception header;
  const u8* canary;
  core::RawAny cause;
};

static_assert(sizeof(_Unwind_Exception) == 32);
static_assert(offsetof(Exception, canary) == 32);
static_assert(offsetof(Exception, cause) == 40);
static_assert(sizeof(Exception) == 64 && alignof(Exception) == 16);

// The object whose address is this library's canary.
extern const u8 CANARY;

// Whether `exception` was raised by this copy of the library.
inline bool is_own_class(const _Unwind_Exception* exception) {
  return exception->exception_class == EXCEPTION_CLASS;
}

namespace internal {
// Called by the unwinder when another runtime deletes one of our exceptions.
void exception_cleanup(_Unwind_Reason_Code reason, _Unwind_Exception* exception);
}  // namespace internal

}  // namespace vorx::panic_unwind
